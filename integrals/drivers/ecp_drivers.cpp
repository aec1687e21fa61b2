/*
 * Computes matrices, gradients, Hessians and derivative matrices of effective core potentials, and
 * of a kinetic-energy correction built from the same kind of atom-centred terms. The local part
 * and the correction loop over atom pairs, where the terms of the atoms meet a primitive pair list
 * through Hermite sets. The semi-local part is a radial quadrature: SemilocalFrame deals the
 * points out to the nodes, prepare projects the basis functions onto the channels of one atom, and
 * products of weighted and plain projection rows give the integrals. Partial sums are added up on
 * node 0, so the nodes must go through the same sequence of transfers, and screening results are
 * therefore shared before anyone branches on them.
 */
#include "integrals/drivers/ecp_drivers.h"

#include <cmath>

#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/drivers/nuclear_attraction.h"
#include "integrals/one_electron/ecp_kernels.h"
#include "integrals/two_electron/hessian_add.h"
#include "integrals/two_electron/pair_density.h"
#include "integrals/two_electron/pair_density.h"
#include "integrals/two_electron/pair_list.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/ecp.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr const char* kIntegrals = "One-Electron Integrals";
constexpr const char* kGradient = "One-Electron Gradient";
constexpr const char* kFirst = "One-Electron 1st Derivatives";
constexpr const char* kSecond = "One-Electron 2nd Derivatives";
constexpr const char* kEcpIntegrals = "ECP Integrals";
constexpr const char* kEcpGradient = "ECP Gradient";
constexpr const char* kEcpFirst = "ECP 1st Derivatives";
constexpr const char* kEcpSecond = "ECP 2nd Derivatives";
// Element codes for msg_transfer. kBytes counts single bytes, so an int32_t array is sent with
// four times its length.
constexpr int32_t kBytes = 0, kDouble = 2;
constexpr double kFourPi = 12.566370614359172;

inline const double* centre(const Basis* basis, int32_t a) { return basis->xyz + 3 * a; }
inline int32_t functions(const Basis* basis, int32_t a) {
  return basis->atom_function_offset[a + 1] - basis->atom_function_offset[a];
}
// Length of a lower triangle with its diagonal, stored row by row: 3 functions give 6 elements,
// and element (row, col) with col <= row sits at row (row + 1) / 2 + col.
inline int64_t packed_size(const Basis* basis) {
  return static_cast<int64_t>(basis->nfunc) * (basis->nfunc + 1) / 2;
}
// Rows are dealt out round robin: with 4 nodes, node 1 gets atom 9 in cycle 2. In the last cycle
// the index can pass the last atom, and -1 then tells the caller that this node has no row.
inline int32_t own_row(const Basis* basis, int32_t cycle) {
  const int32_t i = cycle * run_state.nodes + run_state.node;
  return i < basis->natom ? i : -1;
}

// The matrix loop of the local part and the kinetic correction: per own row
// i and column atom j <= i the pair list (extra order, `sets` Hermite sets),
// every atom's terms applied (atom C into set C when sets > 1, else all into
// set 0), then contract(pairs, i, j, blocks) leaves `sets` pair blocks (of
// F^2 spacing room, `room` blocks in all) that go into the strips.
template <class Contract>
void local_matrices(double* M, const Basis* basis, const AtomPotential* entries, int32_t sets, int32_t extra,
                    int32_t room, double threshold, Contract&& contract) {
  tim_section(kIntegrals, '-');
  const int32_t N = basis->natom;
  const int64_t nF = static_cast<int64_t>(basis->nfunc) * basis->max_atom_functions;
  const int64_t FF = static_cast<int64_t>(basis->max_atom_functions) * basis->max_atom_functions;
  // One allocation in three parts: sets strips of nF, room pair blocks of FF, and nF more for
  // reading strips back. The pointers below repeat these sizes and must change with them.
  double* strips = mem_take<double>(sets * nF + room * FF + nF);
  double* blocks = strips + sets * nF;
  double* readback = blocks + room * FF;
  const int32_t cycles = intd_row_cycles(basis);
  for (int32_t m = 0; m < cycles; ++m) {
    const int32_t i = own_row(basis, m);
    if (i >= 0) {
      // The strips of this row lie ss apart, the size for row i itself, although the allocation
      // leaves nF for each.
      const int64_t ss = intd_row_strip_size(basis, i);
      vec_fill(strips, 0.0, sets * ss);
      for (int32_t j = 0; j <= i; ++j) {
        IntdPairList p(basis, i, j, extra, sets, threshold);
        if (!p.count) continue;
        // All atoms act on the Hermite sets before the contraction, so with one set the basis
        // contraction is paid once per pair and not once per atom.
        for (int32_t C = 0; C < N; ++C)
          oei_gaussian_potential_kernel(p.list, nullptr, centre(basis, C), entries[C], p.count, 0,
                                        sets > 1 ? C : 0, 0);
        contract(p, i, j, blocks);
        // Blocks are packed by the actual size of the pair, not by FF, so contract has to place
        // its result for set s at s b.
        const int64_t b = static_cast<int64_t>(functions(basis, i)) * functions(basis, j);
        for (int32_t s = 0; s < sets; ++s) intd_strip_pair_block(strips + s * ss, blocks + s * b, basis, i, j, 0);
      }
    }
    // Stands outside the test on i because the collection is collective: a node without a row in
    // this cycle must still take part.
    intd_collect_strips(M, sets, strips, readback, basis, m);
  }
  mem_release(strips);
  tim_section(kIntegrals, '+');
}

// Needs no extra order, and room for exactly one block per set, since the contraction writes its
// final blocks directly.
void local_ecp_matrices(double* M, const Basis* basis, const AtomPotential* entries, int32_t sets, double threshold) {
  local_matrices(M, basis, entries, sets, 0, sets, threshold,
                 [&](const IntdPairList& p, int32_t i, int32_t j, double* blocks) {
                   // Atom j is handed over as the first centre and i as the second. The derivative
                   // routines below keep this order, which is why their first three values belong
                   // to j.
                   eri_pair_potential_matrix(p.list, nullptr, centre(basis, j), centre(basis, i), basis->blocks[j],
                                             basis->blocks[i], blocks, p.count, sets);
                 });
}

// The density-driven loop of the local part and the kinetic correction: per
// atom pair (i, j) with surviving primitive pairs (extra order, V Hermite
// sets) densities(pairs, i, j, block) fills the V derivative densities of
// the pair's density block; every atom C's terms contracted with them give
// V values (V = 6: the gradient, A = atom j, B = atom i and C by
// translational invariance; V = 21: the Hessian), times `scale`.
template <int V, class Densities>
void local_density_terms(double* out, const double* D, const Basis* basis, const AtomPotential* entries,
                         int32_t extra, double threshold, const char* timer, Densities&& densities,
                         double scale = 1.0, int32_t components = 1) {
  tim_section(timer, '-');
  const int32_t N = basis->natom;
  const int64_t N3 = 3 * static_cast<int64_t>(N);
  // Three values per atom for the gradient, or the packed triangle of the full 3N x 3N Hessian: 2
  // atoms give 6 or 21 elements.
  const int64_t length = V == 6 ? N3 : N3 * (N3 + 1) / 2;
  const int64_t nF = static_cast<int64_t>(basis->nfunc) * basis->max_atom_functions;
  const int64_t FF = static_cast<int64_t>(basis->max_atom_functions) * basis->max_atom_functions;
  // Holds the strip, the density block, the component blocks and the result buffer, in this order.
  // With one component the parts area stays unused and the block goes to densities directly.
  double* strip = mem_take<double>(nF + (components + 1) * FF + length);
  double* block = strip + nF;
  double* parts = block + FF;  // the component blocks, the density in the last
  double* result = intd_node_output(out, parts + components * FF, length);
  intd_fit_density_pairs(D, basis, 1, extra, V, threshold, strip, block,
                         [&](const IntdPairList& p, int32_t i, int32_t j) {
    const double* dens = block;
    if (components > 1) {
      const int64_t b = static_cast<int64_t>(functions(basis, i)) * functions(basis, j);
      // With two components the first is zeroed and the density is placed in the second, so only
      // the gradient part of a two-component contraction contributes. The blocks lie b apart, as
      // the contraction reads them.
      vec_fill(parts, 0.0, (components - 1) * b);
      vec_copy(parts + (components - 1) * b, block, b);
      dens = parts;
    }
    // Runs once per pair, ahead of the atom loop: the derivative densities in the pair list do not
    // depend on C, so each atom costs only one kernel call.
    densities(p, i, j, dens);
    for (int32_t C = 0; C < N; ++C) {
      double v[V];
      oei_gaussian_potential_kernel(p.list, v, centre(basis, C), entries[C], p.count, V, 0, 0);
      if (scale != 1.0) vec_scale(v, scale, V);
      if constexpr (V == 6) {
        for (int k = 0; k < 3; ++k) {
          result[3 * j + k] += v[k];
          result[3 * i + k] += v[3 + k];
          // Moving all three centres together changes nothing, so the force on C is minus the sum
          // of the other two. This also holds when centres coincide: for C = j the atom keeps v[k]
          // - v[k] - v[3 + k] = -v[3 + k].
          result[3 * C + k] -= v[k] + v[3 + k];
        }
      } else {
        eri_hessian_add_two_centre_block(result, v, 3 * j, 3 * i, 3 * C);
      }
    }
  });
  // Each node has summed only its own pairs; the full result exists on node 0 after this transfer.
  msg_transfer(result, static_cast<int32_t>(length), kDouble, 0, '+');
  mem_release(strip);
  tim_section(timer, '+');
}

// The density block of atoms k (rows) and l (columns) out of the packed
// density, halved on the diagonal block (k = l).
void density_block(double* Db, const double* dens, const int32_t* f, int32_t k, int32_t l) {
  // The halving pairs with the factor 2 in the callers. For k > l that factor stands for the
  // mirrored block (l, k), which the loop does not visit; the block k = l is visited once with all
  // its elements, so 2 x 0.5 counts it once.
  const int32_t nk = f[k + 1] - f[k], nl = f[l + 1] - f[l];
  for (int32_t mu = 0; mu < nk; ++mu) {
    const int64_t row = f[k] + mu;
    for (int32_t nu = 0; nu < nl; ++nu) {
      const int64_t col = f[l] + nu;
      // Only the lower triangle is stored, so an element above the diagonal is read from its
      // mirror: row 1, column 4 comes from dens[4 x 5 / 2 + 1] = dens[11].
      const double d = row >= col ? dens[row * (row + 1) / 2 + col] : dens[col * (col + 1) / 2 + row];
      Db[mu * nl + nu] = k == l ? 0.5 * d : d;
    }
  }
}

// B[mu][nu] = rows_k[mu] . rows_l[nu] (nk x nl), rows of E.
void block_products(double* B, const double* rows_k, const double* rows_l, int32_t nk, int32_t nl, int64_t E) {
  // The layout flag 1 makes the product read rows_l as its transpose, so the sum runs over the E
  // columns. The trailing 0.0 means that B is replaced, not added to.
  la_multiply_blocked(rows_k, rows_l, B, nk, static_cast<int32_t>(E), nl, -1, 1, -1, 1.0, 0.0);
}

// The density block (nk x nl) applied to rows of E: T[nu] = sum over mu of
// Db[mu][nu] rows_k[mu] (nl rows), or U[mu] = sum over nu of Db[mu][nu]
// rows_l[nu] (nk rows). A term sum D (P_k . Q_l) is then one dot product of
// T with the Q rows, or of U with the P rows.
void density_times_k(double* T, const double* Db, const double* rows_k, int32_t nk, int32_t nl, int64_t E) {
  // Here the flag 1 falls on Db, which is stored nk x nl but is needed as nl x nk to sum over mu.
  la_multiply_blocked(Db, rows_k, T, nl, nk, static_cast<int32_t>(E), 1, -1, -1, 1.0, 0.0);
}
void density_times_l(double* U, const double* Db, const double* rows_l, int32_t nk, int32_t nl, int64_t E) {
  la_multiply_blocked(Db, rows_l, U, nk, nl, static_cast<int32_t>(E), -1, -1, -1, 1.0, 0.0);
}

// rows (n of E) with their columns scaled by the weights.
void weighted_rows(double* out, const double* rows, const double* weight, int32_t n, int64_t E) {
  for (int32_t mu = 0; mu < n; ++mu) vec_multiply_elementwise(out + mu * E, rows + mu * E, weight, E);
}

// The node's share of the radial rule (points i = node, node + nodes, ...),
// the largest channel count of the molecule and the screening flags
// (computed on the master, broadcast).
struct SemilocalFrame {
  int32_t nq = 0, Lmax = 0;
  // Only the first nq entries are set. The arrays have the length of the whole rule, which is
  // enough for a run on one node.
  double radii[kEcpRadialPoints], rw[kEcpRadialPoints];
  // Row C, column j: nonzero when the functions of atom j are left out for the potential on atom
  // C. Owned by this object.
  int32_t* flags;
  SemilocalFrame(const Basis* basis, const AtomPotential* entries) {
    const int32_t N = basis->natom;
    // Callers size their work areas with Lmax squared, so it has to cover every atom that prepare
    // may be called for.
    for (int32_t C = 0; C < N; ++C)
      if (entries[C].ncore != 0 && entries[C].lmax > Lmax) Lmax = entries[C].lmax;
    // With 3 nodes, node 1 takes the points 1, 4, 7 and so on. A node's sums are partial until
    // they have been added over the nodes.
    for (int32_t i = run_state.node; i < kEcpRadialPoints; i += run_state.nodes) {
      oei_ecp_radial_point(radii + nq, rw + nq, i, kEcpRadialPoints);
      ++nq;
    }
    flags = mem_take<int32_t>(static_cast<int64_t>(N) * N);
    if (run_state.master) oei_ecp_screen_atom_pairs(flags, entries, basis, 1e-15);
    // Nodes branch on these flags around collective transfers, so they need identical copies;
    // differing flags would leave the transfers unmatched.
    msg_transfer(flags, 4 * N * N, kBytes, 0, 'b');
  }
  // For ECP atom C: the quadrature weights 4 pi w v_l(r) of its channels, the
  // projections (ncomp blocks per atom at ncomp f[j] E) of every unscreened
  // atom, their column maxima and the maxima times the absolute weights
  // (absolute, so that channels of opposite sign cannot cancel in the pair
  // estimate). Returns E, the columns per row.
  // order(j): the derivative order of atom j's projections (at most d).
  template <class Order>
  int64_t prepare(double* weight, double* A, double* norms, double* wnorms, const Basis* basis,
                  const AtomPotential& e, int32_t C, int32_t d, Order&& order) const {
    // Channels l = 0 .. L - 1 with 2 l + 1 components each make L squared columns per radial
    // point. ncomp counts the value and all derivatives up to order d: 1, 4 or 10 for d = 0, 1, 2.
    const int32_t L = e.lmax, D = L * L, ncomp = (d + 1) * (d + 2) * (d + 3) / 6;
    const int64_t E = static_cast<int64_t>(nq) * D;
    const int32_t* flag = flags + static_cast<int64_t>(C) * basis->natom;
    for (int32_t q = 0; q < nq; ++q)
      for (int32_t l = 0; l < L; ++l) {
        double v = 0;
        oei_ecp_channel_value(&v, e.coef[l], e.exponent[l], e.power[l], radii[q], e.nterms[l]);
        // The potential depends on l only, so its components share one weight. They fill the
        // columns l l to l l + 2 l of a point: 4 to 8 for l = 2.
        for (int32_t j = 0; j <= 2 * l; ++j) weight[q * D + l * l + j] = kFourPi * rw[q] * v;
      }
    for (int32_t j = 0; j < basis->natom; ++j) {
      // The areas of a skipped atom keep what an earlier potential atom left there, so callers
      // must test the flag before they read its projections or norms.
      if (flag[j]) continue;
      // Block c of atom j starts c times functions(j) times E after Aj: the values first, then the
      // first derivatives, then the second ones. The space is ncomp blocks even where order(j)
      // asks for fewer.
      double* Aj = A + ncomp * basis->atom_function_offset[j] * E;
      oei_ecp_atom_projections(Aj, basis->blocks[j], centre(basis, C), centre(basis, j), radii, L - 1, nq,
                               order(j));
      // Only the value rows enter the maxima, so the pair estimate is the same kind of quantity
      // whether or not derivatives follow.
      oei_ecp_column_max_abs(Aj, norms + j * E, static_cast<int32_t>(E), functions(basis, j));
      for (int64_t c = 0; c < E; ++c) wnorms[j * E + c] = std::fabs(weight[c]) * norms[j * E + c];
    }
    return E;
  }
  // Gives the projections of every unscreened atom the full order d.
  int64_t prepare(double* weight, double* A, double* norms, double* wnorms, const Basis* basis,
                  const AtomPotential& e, int32_t C, int32_t d) const {
    return prepare(weight, A, norms, wnorms, basis, e, C, d, [d](int32_t) { return d; });
  }
  // The pair estimate, summed over the nodes; true when the pair counts.
  static bool pair_counts(const double* norm_l, const double* wnorm_k, int64_t E) {
    double est = vec_dot(norm_l, wnorm_k, E);
    // The estimate is summed on node 0 and sent back, so that all nodes take the same decision.
    // This makes the call collective: every node must reach it for the same pairs in the same
    // order.
    msg_transfer(&est, 1, kDouble, 0, '+');
    msg_transfer(&est, 1, kDouble, 0, 'b');
    // Written as a negated comparison, so an estimate that is not a number counts the pair and
    // does not drop it silently.
    return !(std::fabs(est) < 1e-8);
  }
  ~SemilocalFrame() { mem_release(flags); }
  // Copying is forbidden because two objects would release the same flags.
  SemilocalFrame(const SemilocalFrame&) = delete;
  SemilocalFrame& operator=(const SemilocalFrame&) = delete;
};

// Work areas of the density-driven channel loops (gradient, Hessian).
struct SemilocalWork {
  // Pointers into one allocation made by the caller, which starts at A; releasing A releases them
  // all. Sk takes the weighted value rows of the outer atom, dens the whole packed density, Db one
  // pair block.
  double *A, *Sk, *norms, *wnorms, *weight, *dens, *Db;
};

// The density-driven pair loop of the channel gradient and Hessian: the
// density broadcast to every node, then for every potential atom C, every
// unscreened outer atom k (its value rows weighted into Sk) and inner atom
// l <= k whose estimate counts: the density block (halved on the diagonal)
// in Db and per_pair(C, k, l, Ak, Al, E), with the projections of order d of
// atoms k and l.
template <class PerPair>
void semilocal_density_pairs(const SemilocalFrame& frame, const SemilocalWork& w, const double* D,
                             const Basis* basis, const AtomPotential* entries, int32_t d, PerPair&& per_pair) {
  const int32_t N = basis->natom;
  const int32_t* f = basis->atom_function_offset;
  const int64_t np = packed_size(basis);
  const int32_t ncomp = (d + 1) * (d + 2) * (d + 3) / 6;
  // D is read on the master only; the other nodes get their copy through the broadcast.
  if (run_state.master) vec_copy(w.dens, D, np);
  msg_transfer(w.dens, static_cast<int32_t>(np), kDouble, 0, 'b');
  for (int32_t C = 0; C < N; ++C) {
    const AtomPotential& e = entries[C];
    if (e.ncore == 0 || e.lmax <= 0) continue;
    const int64_t E = frame.prepare(w.weight, w.A, w.norms, w.wnorms, basis, e, C, d);
    const int32_t* flag = frame.flags + static_cast<int64_t>(C) * N;
    for (int32_t k = 0; k < N; ++k) {
      if (flag[k]) continue;
      const double* Ak = w.A + ncomp * f[k] * E;
      // Weighted once per outer atom and reused for every l. Only the value block is weighted
      // here; callbacks that need weighted rows of l make them themselves.
      weighted_rows(w.Sk, Ak, w.weight, functions(basis, k), E);
      for (int32_t l = 0; l <= k; ++l) {
        // The flag is tested first to save the transfers inside pair_counts. This keeps the nodes
        // in step because the flags are the same everywhere.
        if (flag[l] || !SemilocalFrame::pair_counts(w.norms + l * E, w.wnorms + k * E, E)) continue;
        density_block(w.Db, w.dens, f, k, l);
        per_pair(C, k, l, Ak, w.A + ncomp * f[l] * E, E);
      }
    }
  }
}


}  // namespace

void oei_ecp_local_matrix(double* M, const Basis* basis, const AtomPotential* entries) {
  local_ecp_matrices(M, basis, entries, 1, 1e-12);
}

// One Hermite set per atom keeps the potentials apart, at the price of strips and blocks natom
// times as large.
void oei_ecp_local_atom_matrices(double* M, const Basis* basis, const AtomPotential* entries, double threshold) {
  local_ecp_matrices(M, basis, entries, basis->natom, threshold);
}

void oei_ecp_screen_atom_pairs(int32_t* flags, const AtomPotential* entries, const Basis* basis, double threshold) {
  const int32_t N = basis->natom;
  for (int32_t C = 0; C < N; ++C) {
    const AtomPotential& e = entries[C];
    int32_t* row = flags + static_cast<int64_t>(C) * N;
    // An atom without core electrons replaced has no potential here, so its whole row is marked as
    // skipped.
    if (e.ncore == 0) {
      for (int32_t j = 0; j < N; ++j) row[j] = 1;
      continue;
    }
    double zmin = 1e15, cmin = 0;
    // Looks for the most diffuse term among the channels below lmax, the ones prepare evaluates,
    // and keeps the coefficient that goes with it.
    for (int32_t l = 0; l < e.lmax; ++l)
      for (int32_t k = 0; k < e.nterms[l]; ++k)
        if (e.exponent[l][k] < zmin) {
          zmin = e.exponent[l][k];
          cmin = e.coef[l][k];
        }
    for (int32_t j = 0; j < N; ++j) {
      const double* a = centre(basis, C);
      const double* b = centre(basis, j);
      const double R2 = (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
      const AtomBasis* ab = basis->blocks[j];
      int32_t pmin = 0;
      for (int32_t p = 0; p < ab->nprim; ++p)
        if (ab->exponents[p] <= ab->exponents[pmin]) pmin = p;
      const double ej = ab->exponents[pmin];
      double g = 0;
      // The largest coefficient of the most diffuse primitive over all shells, so one number
      // stands for all functions of the atom.
      for (int32_t s = 0; s < ab->nshell; ++s) g = std::fmax(g, std::fabs(ab->coef1[pmin * ab->nshell + s]));
      // Exponent of the Gaussian product prefactor exp(-R2 a b / (a + b)) for the two most diffuse
      // functions: both exponents 1 and R2 = 4 give f = 2.
      const double f = R2 * ej * zmin / (ej + zmin);
      row[j] = (f <= 40 && threshold > std::fabs(std::exp(-f) * g * cmin)) ? 1 : 0;
    }
  }
}

// Adds the semi-local integrals to M on the master, either into one packed matrix or, with
// per_atom, into natom matrices in atom order. Each pair block is a quadrature sum of channel
// weight times projection of k times projection of l.
void oei_ecp_semilocal_matrix(double* M, const Basis* basis, const AtomPotential* entries, int32_t per_atom) {
  tim_section(kEcpIntegrals, '-');
  const int32_t N = basis->natom;
  const int32_t* f = basis->atom_function_offset;
  const int64_t n = basis->nfunc, np = packed_size(basis);
  const int32_t F = basis->max_atom_functions;
  const SemilocalFrame frame(basis, entries);
  const int64_t Emax = static_cast<int64_t>(frame.nq) * frame.Lmax * frame.Lmax;
  double* A = mem_take<double>(n * Emax + F * Emax + 2 * N * Emax + Emax + F * F + 1);
  double* S = A + n * Emax;
  double* norms = S + F * Emax;
  double* wnorms = norms + N * Emax;
  double* weight = wnorms + N * Emax;
  double* B = weight + Emax;
  for (int32_t C = 0; C < N; ++C) {
    const AtomPotential& e = entries[C];
    if (e.ncore == 0 || e.lmax <= 0) continue;
    const int64_t E = frame.prepare(weight, A, norms, wnorms, basis, e, C, 0);
    const int32_t* flag = frame.flags + static_cast<int64_t>(C) * N;
    // Only the master writes to the output, so only there is the pointer moved to matrix C.
    double* out = per_atom ? M + (run_state.master ? C * np : 0) : M;
    for (int32_t k = 0; k < N; ++k) {
      if (flag[k]) continue;
      const int32_t nk = functions(basis, k);
      const double* Ak = A + f[k] * E;
      weighted_rows(S, Ak, weight, nk, E);
      for (int32_t l = 0; l <= k; ++l) {
        if (flag[l] || !SemilocalFrame::pair_counts(norms + l * E, wnorms + k * E, E)) continue;
        const int32_t nl = functions(basis, l);
        const double* Al = A + f[l] * E;
        // Only one factor carries the weights, since the weight must enter the sum once.
        block_products(B, S, Al, nk, nl, E);
        msg_transfer(B, nk * nl, kDouble, 0, '+');
        // The test comes after the transfer because every node has to deliver its part of the
        // block first.
        if (!run_state.master) continue;
        for (int32_t mu = 0; mu < nk; ++mu) {
          const int64_t row = f[k] + mu;
          double* Mrow = out + row * (row + 1) / 2 + f[l];
          // For l < k the whole block lies below the diagonal. For k = l, row mu stops at column
          // mu, since further elements would run into the next packed row.
          const int32_t top = k == l ? mu + 1 : nl;
          for (int32_t nu = 0; nu < top; ++nu) Mrow[nu] += B[mu * nl + nu];
        }
      }
    }
  }
  mem_release(A);
  tim_section(kEcpIntegrals, '+');
}

void oei_ecp_local_gradient(double* G, const double* D, const Basis* basis, const AtomPotential* entries) {
  // The extra order is 1 because one derivative raises the angular momentum of a pair by one.
  local_density_terms<6>(G, D, basis, entries, 1, 1e-16, kEcpGradient,
                         [&](const IntdPairList& p, int32_t i, int32_t j, const double* block) {
                           eri_pair_gradient_hermite(p.list, nullptr, centre(basis, j), centre(basis, i),
                                                     basis->blocks[j], basis->blocks[i], block, p.count, 1, 0);
                         });
}

// Differentiates the projections of k and l and gets the force on the potential atom from
// translational invariance. With the density contracted into the rows beforehand, each force
// component is a single dot product over all functions and quadrature columns.
void oei_ecp_semilocal_gradient(double* G, const double* D, const Basis* basis, const AtomPotential* entries) {
  tim_section(kEcpGradient, '-');
  const int32_t N = basis->natom;
  const int64_t n = basis->nfunc, np = packed_size(basis);
  const int32_t F = basis->max_atom_functions;
  const SemilocalFrame frame(basis, entries);
  const int64_t Emax = static_cast<int64_t>(frame.nq) * frame.Lmax * frame.Lmax;
  SemilocalWork w;
  // Four projection blocks per function (value, x, y, z), then four row areas of F Emax for Sk,
  // Sl, T and U. The broadcast density, the pair block and the result buffer come last.
  w.A = mem_take<double>(4 * n * Emax + 4 * F * Emax + 2 * N * Emax + Emax + np + F * F + 3 * N);
  w.Sk = w.A + 4 * n * Emax;
  double* Sl = w.Sk + F * Emax;
  double* T = Sl + F * Emax;  // the density times the weighted rows of k
  double* U = T + F * Emax;   // and of l
  w.norms = U + F * Emax;
  w.wnorms = w.norms + N * Emax;
  w.weight = w.wnorms + N * Emax;
  w.dens = w.weight + Emax;
  w.Db = w.dens + np;
  double* g_all = intd_node_output(G, w.Db + F * F, 3 * N);
  semilocal_density_pairs(frame, w, D, basis, entries, 1,
                          [&](int32_t C, int32_t k, int32_t l, const double* Ak, const double* Al, int64_t E) {
    const int32_t nk = functions(basis, k), nl = functions(basis, l);
    // U is multiplied with unweighted derivative rows of k, so it must bring the weight through
    // Sl, just as T brings it through Sk.
    weighted_rows(Sl, Al, w.weight, nl, E);
    const int64_t bk = static_cast<int64_t>(nk) * E, bl = static_cast<int64_t>(nl) * E;
    density_times_k(T, w.Db, w.Sk, nk, nl, E);
    density_times_l(U, w.Db, Sl, nk, nl, E);
    for (int axis = 0; axis < 3; ++axis) {
      const double gl = vec_dot(T, Al + (1 + axis) * bl, bl);
      const double gk = vec_dot(U, Ak + (1 + axis) * bk, bk);
      // The 2 completes the halving in density_block. On a diagonal pair both gl and gk go to the
      // same atom, which gives the product rule its two terms.
      g_all[3 * l + axis] += 2 * gl;
      g_all[3 * k + axis] += 2 * gk;
      g_all[3 * C + axis] -= 2 * (gl + gk);
    }
  });
  msg_transfer(g_all, 3 * N, kDouble, 0, '+');
  mem_release(w.A);
  tim_section(kEcpGradient, '+');
}

void oei_ecp_local_deriv_matrices(double* M, const Basis* basis, const AtomPotential* entries, int32_t first,
                                  int32_t count) {
  tim_section(kEcpFirst, '-');
  const int64_t c3 = 3 * count;
  const int64_t nF = static_cast<int64_t>(basis->nfunc) * basis->max_atom_functions;
  const int64_t FF = static_cast<int64_t>(basis->max_atom_functions) * basis->max_atom_functions;
  double* work = mem_take<double>((c3 + 1) * nF + (c3 + 6) * FF);
  intd_window_derivatives(
      M, basis, first, count, 1, 1e-16, work,
      [&](const IntdPairList& p, int32_t C, int32_t alone) {
        // Tells the window driver that this atom has nothing to apply when it is asked for alone,
        // so no kernel call is made.
        if (alone && entries[C].ncore == 0) return false;
        oei_gaussian_potential_kernel(p.list, nullptr, centre(basis, C), entries[C], p.count, 0, 0, alone);
        return true;
      },
      [&](const IntdPairList& p, int32_t i, int32_t j, double* kernel) {
        eri_pair_potential_derivatives(p.list, centre(basis, j), centre(basis, i), basis->blocks[j],
                                       basis->blocks[i], kernel, p.count, 1, 0);
      });
  mem_release(work);
  tim_section(kEcpFirst, '+');
}

// Takes the route of the local gradient with extra order 2 and 21 values per pair and atom: the
// second derivatives of the two function centres, to which the block routine adds the terms of the
// potential atom.
void oei_ecp_local_hessian(double* H, const double* D, const Basis* basis, const AtomPotential* entries) {
  local_density_terms<21>(H, D, basis, entries, 2, 1e-16, kEcpSecond,
                          [&](const IntdPairList& p, int32_t i, int32_t j, const double* block) {
                            eri_pair_hessian_hermite(p.list, centre(basis, j), centre(basis, i), basis->blocks[j],
                                                     basis->blocks[i], block, p.count, 1, 0);
                          });
}

// Adds the derivative matrices for the atoms first .. first + count - 1 to M on the master. A
// block depends on the centres k, m and C, so it is formed only if one of them lies in this
// window.
void oei_ecp_semilocal_deriv_matrices(double* M, const Basis* basis, const AtomPotential* entries, int32_t first,
                                      int32_t count) {
  tim_section(kEcpFirst, '-');
  const int32_t N = basis->natom;
  const int32_t* f = basis->atom_function_offset;
  const int64_t n = basis->nfunc, np = packed_size(basis);
  const int32_t F = basis->max_atom_functions;
  const auto inside = [&](int32_t a) { return a >= first && a < first + count; };
  const SemilocalFrame frame(basis, entries);
  const int64_t Emax = static_cast<int64_t>(frame.nq) * frame.Lmax * frame.Lmax;
  double* A = mem_take<double>(4 * n * Emax + 2 * F * Emax + 2 * N * Emax + Emax + 6 * F * F);
  double* Sk = A + 4 * n * Emax;
  double* Sm = Sk + F * Emax;
  double* norms = Sm + F * Emax;
  double* wnorms = norms + N * Emax;
  double* weight = wnorms + N * Emax;
  double* X = weight + Emax;
  double* Y = X + 3 * F * F;
  for (int32_t C = 0; C < N; ++C) {
    const AtomPotential& e = entries[C];
    if (e.ncore == 0 || e.lmax <= 0) continue;
    const int32_t* flag = frame.flags + static_cast<int64_t>(C) * N;
    bool wanted = inside(C);
    // An atom C outside the window still matters if the functions of some window atom reach it;
    // otherwise the costly projections are skipped altogether.
    for (int32_t j = first; j < first + count && !wanted; ++j) wanted = !flag[j];
    if (!wanted) continue;
    const int64_t E = frame.prepare(weight, A, norms, wnorms, basis, e, C, 1,
                                    [&](int32_t j) { return inside(j) || inside(C) ? 1 : 0; });
    for (int32_t k = 0; k < N; ++k) {
      if (flag[k]) continue;
      const int32_t nk = functions(basis, k);
      const double* Ak = A + 4 * f[k] * E;
      weighted_rows(Sk, Ak, weight, nk, E);
      for (int32_t m = 0; m <= k; ++m) {
        // Pairs that cannot contribute are dropped before the estimate, which spares its two
        // transfers.
        if (flag[m] || !(inside(k) || inside(m) || inside(C))) continue;
        if (!SemilocalFrame::pair_counts(norms + m * E, wnorms + k * E, E)) continue;
        const int32_t nm = functions(basis, m);
        const double* Am = A + 4 * f[m] * E;
        const int64_t b = static_cast<int64_t>(nk) * nm;
        // X is the derivative with respect to the centre of m, Y the one with respect to the
        // centre of k. Both are stored with k as rows and m as columns, so one routine can add
        // either.
        const bool with_x = inside(m) || inside(C), with_y = inside(k) || inside(C);
        if (with_x) {
          for (int axis = 0; axis < 3; ++axis)
            block_products(X + axis * b, Sk, Am + (1 + axis) * nm * E, nk, nm, E);
          msg_transfer(X, static_cast<int32_t>(3 * b), kDouble, 0, '+');
        }
        if (with_y) {
          weighted_rows(Sm, Am, weight, nm, E);
          for (int axis = 0; axis < 3; ++axis)
            block_products(Y + axis * b, Ak + (1 + axis) * nk * E, Sm, nk, nm, E);
          msg_transfer(Y, static_cast<int32_t>(3 * b), kDouble, 0, '+');
        }
        if (!run_state.master) continue;
        const auto add = [&](int32_t atom, const double* Z, double sign) {
          for (int axis = 0; axis < 3; ++axis) {
            // Matrices are numbered from the start of the window: for first = 4, the y matrix of
            // atom 5 is number 3 x 1 + 1 = 4.
            double* out = M + (3 * static_cast<int64_t>(atom - first) + axis) * np;
            const double* z = Z + axis * b;
            for (int32_t mu = 0; mu < nk; ++mu) {
              const int64_t row = f[k] + mu;
              double* Mrow = out + row * (row + 1) / 2 + f[m];
              const int32_t top = k == m ? mu + 1 : nm;
              for (int32_t nu = 0; nu < top; ++nu) Mrow[nu] += sign * z[mu * nm + nu];
            }
          }
        };
        // The cases are independent, not exclusives, because centres may coincide. If C = k, that
        // atom receives Y - X - Y = -X, as it should when k and the potential move together.
        if (inside(m)) add(m, X, 1.0);
        if (inside(k)) add(k, Y, 1.0);
        if (inside(C)) {
          add(C, X, -1.0);
          add(C, Y, -1.0);
        }
      }
    }
  }
  mem_release(A);
  tim_section(kEcpFirst, '+');
}

void oei_ecp_semilocal_hessian(double* H, const double* D, const Basis* basis, const AtomPotential* entries) {
  tim_section(kEcpSecond, '-');
  const int32_t N = basis->natom;
  const int64_t n = basis->nfunc, np = packed_size(basis);
  const int64_t N3 = 3 * static_cast<int64_t>(N), nh = N3 * (N3 + 1) / 2;
  const int32_t F = basis->max_atom_functions;
  const SemilocalFrame frame(basis, entries);
  const int64_t Emax = static_cast<int64_t>(frame.nq) * frame.Lmax * frame.Lmax;
  SemilocalWork w;
  // Ten projection blocks per function (value, three first and six second derivatives). The ten
  // row areas of F Emax are one for Sk, four for Sl, one for T and four for U.
  w.A = mem_take<double>(10 * n * Emax + 10 * F * Emax + 2 * N * Emax + Emax + np + F * F + nh);
  w.Sk = w.A + 10 * n * Emax;
  double* Sl = w.Sk + F * Emax;   // value, x, y, z rows of l, weighted
  double* T = Sl + 4 * F * Emax;  // the density times the weighted rows of k
  double* U = T + F * Emax;       // and times each of the four of l
  w.norms = U + 4 * F * Emax;
  w.wnorms = w.norms + N * Emax;
  w.weight = w.wnorms + N * Emax;
  w.dens = w.weight + Emax;
  w.Db = w.dens + np;
  double* h_all = intd_node_output(H, w.Db + F * F, nh);
  semilocal_density_pairs(frame, w, D, basis, entries, 2,
                          [&](int32_t C, int32_t k, int32_t l, const double* Ak, const double* Al, int64_t E) {
    const int32_t nk = functions(basis, k), nl = functions(basis, l);
    const int64_t bk = static_cast<int64_t>(nk) * E, bl = static_cast<int64_t>(nl) * E;
    density_times_k(T, w.Db, w.Sk, nk, nl, E);
    // U is built for the value and for each first derivative of l: the value row set serves the
    // second derivatives on k, the other three the mixed ones.
    for (int c = 0; c < 4; ++c) {
      weighted_rows(Sl + c * bl, Al + c * bl, w.weight, nl, E);
      density_times_l(U + c * bk, w.Db, Sl + c * bl, nk, nl, E);
    }
    double v[21];
    for (int c = 0; c < 6; ++c) {
      // Blocks 4 to 9 are the second derivatives. v[0..5] takes those on l, the first centre, and
      // v[6..11] those on k, the second centre.
      v[c] = 2 * vec_dot(T, Al + (4 + c) * bl, bl);
      v[6 + c] = 2 * vec_dot(U, Ak + (4 + c) * bk, bk);
    }
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) v[12 + 3 * i + j] = 2 * vec_dot(U + (1 + j) * bk, Ak + (1 + i) * bk, bk);
    eri_hessian_add_two_centre_block(h_all, v, 3 * l, 3 * k, 3 * C);
  });
  msg_transfer(h_all, static_cast<int32_t>(nh), kDouble, 0, '+');
  mem_release(w.A);
  tim_section(kEcpSecond, '+');
}

// ---- kinetic-energy correction: T' = (1/2) <grad chi | W | grad chi> ----------

void oei_kinetic_correction_matrix(double* M, const Basis* basis, const AtomPotential* entries, double threshold) {
  // The gradients on both functions raise the angular momentum by two, hence the extra order 2.
  // There is room for two blocks because the contraction gives a plain part and a gradient part,
  // while only one matrix is collected.
  local_matrices(M, basis, entries, 1, 2, 2, threshold,
                 [&](const IntdPairList& p, int32_t i, int32_t j, double* blocks) {
                   eri_pair_potential_matrix_dirac(p.list, nullptr, centre(basis, j), centre(basis, i),
                                                   basis->blocks[j], basis->blocks[i], blocks, p.count, 2, 1, 0);
                   const int64_t b = static_cast<int64_t>(functions(basis, i)) * functions(basis, j);
                   // Block 1, the gradient part, is halved and written over the plain part in
                   // block 0, the only block the strips take.
                   for (int64_t k = 0; k < b; ++k) blocks[k] = 0.5 * blocks[b + k];
                 });
}

void oei_kinetic_correction_gradient(double* G, const double* D, const Basis* basis, const AtomPotential* entries,
                                     double threshold) {
  // Extra order 3: two from the gradients in the operator and one from the derivative. The closing
  // 0.5 is the half of the energy expression, and 2 asks for the two-component density with an
  // empty plain part.
  local_density_terms<6>(
      G, D, basis, entries, 3, threshold, kGradient,
      [&](const IntdPairList& p, int32_t i, int32_t j, const double* dens) {
        eri_pair_gradient_hermite_dirac(p.list, nullptr, centre(basis, j), centre(basis, i), basis->blocks[j],
                                        basis->blocks[i], dens, p.count, 1, 0);
      },
      0.5, 2);
}

void oei_kinetic_correction_deriv_matrices(double* M, const Basis* basis, const AtomPotential* entries,
                                           int32_t first, int32_t count, double threshold) {
  tim_section(kFirst, '-');
  const int64_t c3 = 3 * count;
  const int64_t nF = static_cast<int64_t>(basis->nfunc) * basis->max_atom_functions;
  const int64_t FF = static_cast<int64_t>(basis->max_atom_functions) * basis->max_atom_functions;
  // The pair area is 18 blocks: six for the finished derivatives and twelve for the raw output of
  // the contraction.
  double* work = mem_take<double>((c3 + 1) * nF + (c3 + 18) * FF);
  intd_window_derivatives(
      M, basis, first, count, 3, threshold, work,
      [&](const IntdPairList& p, int32_t C, int32_t alone) {
        // Applied to every atom without a test on ncore, unlike in the ECP version.
        oei_gaussian_potential_kernel(p.list, nullptr, centre(basis, C), entries[C], p.count, 0, 0, alone);
        return true;
      },
      [&](const IntdPairList& p, int32_t i, int32_t j, double* kernel) {
        // twelve blocks: coordinate d, part 0 and 1; the gradient part (1) of
        // each coordinate, halved, goes to kernel block d
        const int64_t b = static_cast<int64_t>(functions(basis, i)) * functions(basis, j);
        // The raw blocks start behind the six result blocks, so the copy below cannot overwrite
        // anything still to be read. For d = 2 it reads raw block 5.
        double* twelve = kernel + 6 * FF;
        eri_pair_potential_derivatives_dirac(p.list, centre(basis, j), centre(basis, i), basis->blocks[j],
                                             basis->blocks[i], twelve, p.count, 1, 0);
        for (int d = 0; d < 6; ++d)
          for (int64_t k = 0; k < b; ++k) kernel[d * b + k] = 0.5 * twelve[(2 * d + 1) * b + k];
      });
  mem_release(work);
  tim_section(kFirst, '+');
}

void oei_kinetic_correction_hessian(double* H, const double* D, const Basis* basis, const AtomPotential* entries,
                                    double threshold) {
  // Extra order 4: two from the operator and two from the derivatives. Scale and component count
  // are those of the gradient.
  local_density_terms<21>(
      H, D, basis, entries, 4, threshold, kSecond,
      [&](const IntdPairList& p, int32_t i, int32_t j, const double* dens) {
        eri_pair_hessian_hermite_dirac(p.list, nullptr, centre(basis, j), centre(basis, i), basis->blocks[j],
                                       basis->blocks[i], dens, p.count, 1, 0);
      },
      0.5, 2);
}

}  // namespace kelvane
