// The dense evaluator of the QM model and the non-self-consistent model 0.
#include "qmmodel/evaluator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "qmmodel/basis_layout.h"
#include "qmmodel/coupling_blocks.h"
#include "qmmodel/eri_builds.h"
#include "qmmodel/eri_classes.h"
#include "qmmodel/eri_lists.h"
#include "qmmodel/evaluator_paths.h"
#include "qmmodel/occupation_diis.h"
#include "qmmodel/hamiltonian.h"
#include "qmmodel/reference_energy.h"
#include "qmmodel/reference_terms.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using qm_paths::Layout;
using qm_paths::Settings;

// Length of a packed lower triangle, and also the index where row n starts: element (i, j) with j
// <= i lies at packed(i) + j. So packed(4) = 10, and the diagonal element of row 2 is at 3 + 2 =
// 5.
int64_t packed(int64_t n) { return n * (n + 1) / 2; }

// Above this size the Householder solver replaces the Jacobi sweeps (same
// order and sign rule of the eigenvectors).
constexpr int32_t kJacobiLimit = 300;

// Without controls the defaults of Settings hold. Given values are clamped rather than refused: a
// threshold of 0 becomes 1e-12 and an iteration count of 0 becomes 4.
Settings read_settings(const QmCtrl* c) {
  Settings s;
  if (c == nullptr) return s;
  s.scf_threshold = std::clamp(c->convergence[0], 1e-12, 1e-5);
  s.response_threshold = std::clamp(c->convergence[1], 1e-12, 1e-3);
  s.iterations = std::clamp(c->iterations[0], 4, 64);
  s.subspace = std::clamp(c->iterations[1], 4, 25);
  return s;
}

// Two atoms at one position make every two-atom term singular.
void require_distinct_positions(const double* xyz, const int32_t* z, int32_t n) {
  // Checks all pairs once, before any integrals are built. The bound of 1e-20 applies to the
  // squared distance, so it catches atoms closer than 1e-10 in the unit of the coordinates.
  for (int32_t i = 1; i < n; ++i)
    for (int32_t j = 0; j < i; ++j) {
      const double dx = xyz[3 * i] - xyz[3 * j], dy = xyz[3 * i + 1] - xyz[3 * j + 1],
                   dz = xyz[3 * i + 2] - xyz[3 * j + 2];
      if (dx * dx + dy * dy + dz * dz < 1e-20)
        run_fatal_stop_printf("\n QM model: atoms %d and %d (atomic numbers %d and %d) are at one position\n", j + 1,
                              i + 1, z[j], z[i]);
    }
}

// Works out the function ranges and the alpha and beta electron counts, and stops the run for a
// charge and multiplicity that cannot belong together.
Layout lay_out(const QmEvalRequest& in, QmData* data) {
  Layout l;
  // One block holds both arrays, 2N + 1 offsets and then 4N + 1 shell sizes; two atoms take 5 + 9
  // integers. Releasing offsets therefore releases shells as well, and shells must never be
  // released on its own.
  l.offsets = mem_take<int32_t>(2 * int64_t{in.n} + 1 + 4 * int64_t{in.n} + 1);
  l.shells = l.offsets + 2 * in.n + 1;
  qm_lay_out_basis(l.offsets, nullptr, nullptr, nullptr, &l.n1, &l.n2, nullptr, &l.nref, in.z, data, in.n);
  qm_list_shell_sizes(l.shells, in.z, data, in.n);
  l.ne = l.nref - in.charge;
  const int32_t open = in.multiplicity - 1;
  if (in.multiplicity < 1)
    run_fatal_stop_printf("\n QM model: multiplicity %d? (1 for a singlet, 2 for a doublet, ...)\n", in.multiplicity);
  // The electrons left after removing the unpaired ones must form pairs. Nine electrons in a
  // doublet leave 8, which gives nb = 4 and na = 5; ten electrons in a doublet leave 9 and stop
  // here.
  if ((l.ne - open) % 2 != 0)
    run_fatal_stop_printf("\n QM model: %d electrons (charge %d) cannot have multiplicity %d\n", l.ne, in.charge,
                          in.multiplicity);
  l.nb = (l.ne - open) / 2;
  l.na = l.nb + open;
  // The parity test lets some impossible cases through. One electron with multiplicity 4 leaves 1
  // - 3 = -2, which is even, and only the negative nb shows that there are too few electrons.
  if (l.nb < 0)
    run_fatal_stop_printf("\n QM model: %d electrons (charge %d) are too few for multiplicity %d\n", l.ne, in.charge,
                          in.multiplicity);
  return l;
}

}  // namespace

namespace qm_paths {

// A is a packed symmetric matrix and may be used as work space, so callers pass a copy of anything
// they still need. Eigenvectors come back as the rows of V, and the density builds below rely on
// that.
void diagonalise(double* A, double* V, double* e, int32_t n) {
  if (n > kJacobiLimit)
    la_eigen_symmetric(A, V, e, n);
  else
    la_jacobi_eigen(A, V, e, n, 0);
}

ListSizes list_sizes(const Layout& l, QmData* data, int32_t level, int32_t n) {
  ListSizes s;
  qm_size_eri_tensors(&s.eri1, &s.eri2, l.offsets, n, level);
  qm_size_onecentre_tensors(&s.one1, &s.one2, l.offsets, n);
  // Without three-body parameters the length keeps its default, and no space is reserved for the
  // list.
  if (qm_head_int(data, qm_head::kHaFlag) != 0) qm_size_three_body_tensors(&s.three, l.offsets, n);
  return s;
}

// Length of the full expansion over c functions: T(T+1)/2, T = c(c+1)/2.
int64_t expansion_length(int64_t c) { return packed(packed(c)); }

// The leading k x k block of each spin's n x n orbitals (rows) and the first
// k orbital energies of each spin, in the form of the orbital arrays.
void write_orbitals(double* out, const double* C, const double* e, int32_t k, int32_t n, int32_t spins) {
  // The rows shrink from n to k values, and the energies go behind the blocks of all spins. With k
  // = 2 and two spins the blocks start at 0 and 4 and the energies at 8 and 10.
  for (int32_t s = 0; s < spins; ++s) {
    for (int32_t i = 0; i < k; ++i)
      vec_copy(out + (int64_t{s} * k + i) * k, C + int64_t{s} * n * n + int64_t{i} * n, k);
    vec_copy(out + int64_t{spins} * k * k + int64_t{s} * k, e + int64_t{s} * n, k);
  }
}

// Start orbitals over n: the identity with the leading k x k block of each
// spin replaced by the given orbitals.
void embed_start_orbitals(double* P, const double* start, int32_t k, int32_t n, int32_t spins) {
  for (int32_t s = 0; s < spins; ++s) {
    double* p = P + int64_t{s} * n * n;
    vec_fill(p, 0.0, int64_t{n} * n);
    // Starting from the identity keeps the rows orthonormal if the given block is. Its rows reach
    // only into the first k columns, and the remaining unit vectors only into the others.
    for (int32_t i = 0; i < n; ++i) p[int64_t{i} * n + i] = 1.0;
    for (int32_t i = 0; i < k; ++i) vec_copy(p + int64_t{i} * n, start + (int64_t{s} * k + i) * k, k);
  }
}

void print_orbitals(const double* C, const double* e, int32_t n) {
  std::puts("e:");
  vec_print_matrix(e, 1, -n, 0);
  std::puts("C:");
  vec_print_matrix(C, n, n, 0);
}

}  // namespace qm_paths

namespace {

using namespace qm_paths;

// Output pointers are optional, and null means that the caller did not ask for that quantity.
void clear(double* x, int64_t count) {
  if (x != nullptr) vec_fill(x, 0.0, count);
}

// Level 1 applies only to models 2 and 3 in mode 0; the other combinations report the lengths of
// the full level.
void print_sizes(const Layout& l, QmData* data, int32_t model, int32_t mode, int32_t n) {
  const ListSizes s = list_sizes(l, data, (model == 2 || model == 3) && mode == 0 ? 1 : 4, n);
  std::printf(" N=%d Ne=%d,%d\n", l.size(), l.na, l.nb);
  std::printf(" NR=%d+%d,%d+%d,%d\n", s.eri1, s.eri2, s.one1, s.one2, s.three);
}

// Model 0: the one-electron matrix diagonalised and occupied by aufbau.
double run_model0(const QmEvalOutputs& out, const QmEvalRequest& in, QmData* data, const Layout& l) {
  const int32_t n = l.size(), N = in.n, n3 = 3 * N;
  if (l.na > n)
    run_fatal_stop_printf("\n QM model: %d electrons of one spin do not fit in %d orbitals\n", l.na, n);
  const int32_t spins = in.closed != 0 ? 1 : 2;
  const int64_t pn = packed(n), nn = int64_t{n} * n;
  // One block in this order: four packed triangles (H, D, S, P), two n x n orbital sets, two rows
  // of energies and the set-1 reference occupations. The pointers below must follow the same order
  // and lengths.
  double* H = mem_take<double>(4 * pn + 2 * nn + 2 * int64_t{n} + l.n1 + 1);
  double* D = H + pn;
  double* S = D + pn;
  double* P = S + pn;
  double* C = P + pn;
  double* e = C + 2 * nn;
  double* occ = e + 2 * int64_t{n};

  // The solver adds the orbital energies onto this value, so the reference part has to be in place
  // before it is called.
  double energy = 0.0;
  qm_eval_reference_energy(&energy, in.xyz, in.z, data, N, 0);
  qm_build_h(H, in.xyz, in.z, data, N, 0);
  qm_fill_reference_occupations(occ, in.z, data, N);
  if (in.print >= 3) {
    std::puts("H:");
    vec_print_matrix(H, n, 0, 0);
  }
  if (out.fock != nullptr && out.fock_length > 0) {
    // A shorter buffer gets a leading block, because the packed triangle of the first k functions
    // is a prefix of the whole. With n = 13 (91 values), a length of 10 takes exactly the first 4
    // x 4 block.
    const int64_t length = std::min<int64_t>(out.fock_length, pn);
    vec_copy(out.fock, H, length);
    // Both spins get the same matrix, since in this model H does not depend on the density.
    if (in.closed == 0) vec_copy(out.fock + out.fock_length, H, length);
  }

  // The previous orbitals over n, when there are any.
  double* previous = nullptr;
  if (in.start != nullptr) {
    previous = mem_take<double>(spins * nn);
    embed_start_orbitals(previous, in.start, l.n1, n, spins);
  }
  // The small 1e-8 raises the previous virtual orbitals a little, so that among levels of equal
  // energy the previously occupied ones are filled again.
  qm_solve_non_self_consistent(&energy, C, e, D, S, H, previous, 1e-8, l.na, l.nb, n, in.closed);
  if (previous != nullptr) mem_release(previous);
  if (in.print >= 2) print_orbitals(C, e, n);

  // P is the density minus the reference occupations on the set-1 diagonal, which is what the
  // point potential below needs. D itself stays unchanged for the density output and the
  // derivatives.
  vec_copy(P, D, pn);
  vec_add_to_diagonal(P, occ, -1.0, 0, l.n1, 0);
  if (out.density != nullptr) {
    // With a Fock output, per spin the leading block of its length, as the
    // Fock output itself (the caller sized the density output alike).
    const int64_t length = out.fock_length > 0 ? std::min<int64_t>(out.fock_length, pn) : pn;
    const int64_t stride = out.fock_length > 0 ? out.fock_length : pn;
    if (in.closed != 0) {
      for (int64_t i = 0; i < length; ++i) out.density[i] = 0.5 * D[i];
    } else {
      for (int64_t i = 0; i < length; ++i) {
        // D is alpha plus beta and S alpha minus beta, so half the sum and half the difference
        // give the spins back: D = 1.5 and S = 0.5 yield 1.0 and 0.5.
        out.density[i] = 0.5 * (D[i] + S[i]);
        out.density[stride + i] = 0.5 * (D[i] - S[i]);
      }
    }
  }
  if (out.bond_indices != nullptr) qm_compute_bond_indices(out.bond_indices, D, S, l.offsets, N);
  if (out.point_values != nullptr && in.point_count > 0) {
    // The helper adds to its output, so the values are cleared first. The sign is turned
    // afterwards because P counts electrons as positive.
    vec_fill(out.point_values, 0.0, in.point_count);
    qm_add_point_potential_set1(out.point_values, P, in.points, in.xyz, in.z, data, in.point_count, N);
    vec_scale(out.point_values, -1.0, in.point_count);
  }
  if (out.gradient != nullptr) {
    // The reference part comes first and the one-electron part is added to it. No orbital response
    // is needed, because H does not depend on the density and the orbitals diagonalise it.
    qm_eval_reference_gradient(out.gradient, in.xyz, in.z, data, N);
    qm_add_h_gradient(out.gradient, D, in.xyz, in.z, data, N);
  }
  if (out.hessian != nullptr) {
    qm_eval_reference_hessian(out.hessian, in.xyz, in.z, data, N);
    qm_add_h_hessian(out.hessian, D, in.xyz, in.z, data, N);
    double* dH = mem_take<double>(n3 * pn);
    qm_build_hamiltonian_derivatives(dH, in.xyz, in.z, data, N);
    // With soft_response set, a coupled degenerate pair is reported through this flag; otherwise
    // the null pointer makes the response routine stop the run.
    int32_t undefined = 0;
    int32_t* soft = in.soft_response != 0 ? &undefined : nullptr;
    // Called once per spin with that spin's occupation. Both calls use the first set of orbitals
    // and energies, and the second is skipped once the first has found the result undefined.
    qm_add_orbital_response_hessian(out.hessian, dH, C, e, n, l.na, n3, soft);
    if (undefined == 0) qm_add_orbital_response_hessian(out.hessian, dH, C, e, n, l.nb, n3, soft);
    mem_release(dH);
    // The bit is added with |=, so bits already set in the caller's word survive, and the caller
    // has to initialise it.
    if (undefined != 0 && out.not_converged != nullptr) *out.not_converged |= kQmResponseUndefined;
  }
  if (out.orbitals != nullptr) write_orbitals(out.orbitals, C, e, l.n1, n, spins);
  mem_release(H);
  return energy;
}

// Mode -5: the density-independent and one-electron parts at the reference
// occupations, for one body order.
double run_reference_increments(const QmEvalOutputs& out, const QmEvalRequest& in, QmData* data, const Layout& l) {
  // One atom gives 0, a pair -1 and anything larger -2. The value also serves as the one-centre
  // flag of the list builder below, where a negative number leaves the one-centre parameters out.
  const int32_t order = in.n == 1 ? 0 : in.n == 2 ? -1 : -2;
  const int64_t pn = packed(l.size());
  double* H = mem_take<double>(pn + l.n1 + 1);
  double* occ = H + pn;
  qm_fill_reference_occupations(occ, in.z, data, in.n);
  double energy = 0.0;
  qm_eval_reference_energy(&energy, in.xyz, in.z, data, in.n, order);
  qm_build_h(H, in.xyz, in.z, data, in.n, order);
  // The reference density is diagonal, so its trace with H needs only the diagonal elements: i = 2
  // reads H[5].
  for (int32_t i = 0; i < l.n1; ++i) energy += occ[i] * H[packed(i) + i];
  if (out.fock != nullptr && out.fock_length > 0) vec_copy(out.fock, H, std::min<int64_t>(out.fock_length, pn));
  if (out.two_electron != nullptr && out.two_electron_length > 0) {
    const ListSizes sizes = list_sizes(l, data, 4, in.n);
    double* list = mem_take<double>(int64_t{sizes.eri1} + sizes.eri2 + 1);
    qm_build_eri_tensors(list, in.xyz, in.z, data, in.n, 4, order);
    // The caller chooses the format by the length of its buffer. Four functions have 10 pairs, so
    // a length of 55 means the full expansion and anything else the shorter form.
    const bool full = out.two_electron_length == expansion_length(l.size());
    qm_expand_pairpair_list(out.two_electron, list, l.offsets, in.n, 4, full ? 1 : 0);
  }
  mem_release(H);
  return energy;
}

// Fixed or fractional occupations: the closed-shell DIIS solver over the
// combined function space.
double run_occupations(const QmEvalOutputs& out, const QmEvalRequest& in, QmData* data, const Layout& l,
                       const Settings& settings) {
  const int32_t n = l.size(), N = in.n;
  const int64_t pn = packed(n), nn = int64_t{n} * n;
  const ListSizes sizes = list_sizes(l, data, 4, N);
  const int64_t list_length = int64_t{sizes.eri1} + sizes.eri2;
  // A single block again: three triangles, the orbitals, three rows of n values and then the
  // lists. The three-body list comes last, as it may be empty.
  double* H = mem_take<double>(3 * pn + nn + 3 * int64_t{n} + list_length + sizes.one1 + sizes.one2 +
                               sizes.three + 1);
  double* F = H + pn;
  double* P = F + pn;
  double* C = P + pn;
  double* e = C + nn;
  double* o = e + n;
  double* ref = o + n;
  double* list = ref + n;
  double* onecentre = list + list_length;
  // A null pointer stands for "no three-body terms" in the calls below.
  double* three = sizes.three > 0 ? onecentre + sizes.one1 + sizes.one2 : nullptr;

  // The whole row is cleared first because the reference fills only set-1 functions; set-2
  // functions have a reference occupation of zero.
  vec_fill(ref, 0.0, n);
  qm_fill_reference_occupations(ref, in.z, data, N);
  double energy = 0.0;
  qm_eval_reference_energy(&energy, in.xyz, in.z, data, N, 0);
  qm_build_h(H, in.xyz, in.z, data, N, 0);
  qm_build_eri_tensors(list, in.xyz, in.z, data, N, 4, 0);
  qm_build_onecentre_tensors(onecentre, in.xyz, in.z, data, N);
  if (three != nullptr) qm_build_three_body_tensors(three, in.xyz, in.z, data, N);

  // Mode -4 begins with the unit matrix even when start orbitals are given. Other modes do so only
  // without a start, and an evaluation at fixed orbitals then has nothing to evaluate and stops.
  if (in.mode == -4 || in.start == nullptr) {
    if (in.start == nullptr && in.iterate == 0)
      run_fatal_stop_printf("\n QM model: an evaluation at fixed orbitals needs start orbitals\n");
    vec_fill(C, 0.0, nn);
    for (int32_t i = 0; i < n; ++i) C[int64_t{i} * n + i] = 1.0;
  } else {
    embed_start_orbitals(C, in.start, l.n1, n, 1);
  }
  // Given occupations cover only the first n1 orbitals; the others stay at zero. If neither
  // occupations nor a negative mode is given, the solver receives a row of zeros.
  vec_fill(o, 0.0, n);
  if (in.occupations != nullptr) {
    vec_copy(o, in.occupations, l.n1);
  } else if (in.iterate == 0) {
    run_fatal_stop_printf("\n QM model: an evaluation at fixed orbitals needs occupation numbers\n");
  } else if (in.mode < 0) {
    // No occupations given: the neutral atoms' shells, per spatial orbital.
    for (int32_t i = 0; i < l.n1; ++i) o[i] = 0.5 * ref[i];
  }
  int32_t flag = 0;
  qm_solve_scf_diis(&energy, C, e, o, P, F, H, list, three, ref, l.offsets, &flag, l.na + l.nb, n, N, in.mode,
                    in.width, in.shift, settings.scf_threshold, 5, in.iterate != 0 ? 32 : 0, in.print);
  // Without iterations the solver makes no attempt to converge, so its flag says nothing and is
  // reset before it reaches the caller.
  if (in.iterate == 0) flag = 0;
  if (out.not_converged != nullptr) *out.not_converged = flag;
  if (out.fock != nullptr && out.fock_length > 0) vec_copy(out.fock, F, std::min<int64_t>(out.fock_length, pn));
  if (out.two_electron != nullptr && out.two_electron_length > 0) {
    const bool full = out.two_electron_length == expansion_length(n);
    qm_expand_pairpair_list(out.two_electron, list, l.offsets, N, 4, full ? 1 : 0);
    // Has to follow the solver, because the three-body terms enter the expansion through the
    // density P that it leaves behind.
    qm_add_three_body_to_expansion(out.two_electron, P, three, l.offsets, N);
  }
  if (out.one_centre != nullptr && out.one_centre_length > 0)
    qm_expand_onecentre_list(out.one_centre, onecentre, l.offsets, N,
                             out.one_centre_length == expansion_length(n) ? 1 : 0);
  if (in.print >= 2) {
    std::puts("o:");
    vec_print_matrix(o, 1, -n, 0);
    print_orbitals(C, e, n);
  }
  mem_release(H);
  return energy;
}

}  // namespace

double qm_evaluate_dense(const QmEvalOutputs& out, const QmEvalRequest& in, QmData* data) {
  const int32_t N = in.n;
  // The layout comes first, since all later sizes depend on it and it also refuses impossible
  // electron counts before any work is done.
  const Layout l = lay_out(in, data);
  require_distinct_positions(in.xyz, in.z, N);
  const int32_t model = qm_head_int(data, qm_head::kModel);
  const Settings settings = read_settings(in.controls);
  if (in.print != 0) print_sizes(l, data, model, in.mode, N);

  // A copy, so that the start orbitals and the penalty can be dropped without changing the
  // caller's request.
  QmEvalRequest request = in;
  if (request.start != nullptr) {
    const int64_t k = int64_t{l.n1} * l.n1;
    // A start block of nothing but zeros counts as no start at all. The penalty must go with it,
    // as there are no orbitals left for it to refer to.
    if (vec_max_abs(request.start, k) == 0.0) {
      request.start = nullptr;
      request.penalty = 0.0;
    }
  }
  const int64_t n3 = 3 * int64_t{N};
  // Cleared here for all models, because a path does not have to write everything requested: model
  // 0, for example, leaves the dipole at zero. The Hessian is a packed triangle over 3N
  // coordinates, 21 values for two atoms.
  clear(out.dipole, 3);
  clear(out.gradient, n3);
  clear(out.dipole_derivatives, 3 * n3);
  clear(out.hessian, packed(n3));
  clear(out.polarizability, 6);

  double energy = 0.0;
  // The order of the tests matters. Model 0 is taken whatever the mode, mode -5 then wins for the
  // other models, and mode -4 goes to the occupation solver for any of them. What is left must be
  // a model from 1 to 4.
  if (model == 0) {
    energy = run_model0(out, request, data, l);
  } else if (in.mode == -5) {
    energy = run_reference_increments(out, request, data, l);
  } else if ((model == 1 && in.mode != 0) || in.mode == -4) {
    energy = run_occupations(out, request, data, l, settings);
  } else if (model >= 1 && model <= 4) {
    energy = run_self_consistent(out, request, data, l, settings);
  } else {
    run_fatal_stop_printf("\n QM model: model number %d? (the parameter set's model must be 0 to 4)\n", model);
  }
  mem_release(l.offsets);
  return energy;
}

// Adds the sum of occupied orbital energies to *energy, which the caller must have set. On return
// D is the total and S the spin density, both packed. A non-zero closed asks for one set of
// orbitals shared by both spins, even if na and nb differ.
void qm_solve_non_self_consistent(double* energy, double* C, double* e, double* D, double* S, const double* H,
                                  const double* previous, double b, int32_t na, int32_t nb, int32_t n,
                                  int32_t closed) {
  const int64_t pn = packed(n), nn = int64_t{n} * n;
  if (closed != 0) {
    // k orbitals are doubly and m singly occupied: na = 5 and nb = 4 give k = 4 and m = 1.
    const int32_t k = std::min(na, nb), m = std::abs(na - nb);
    double* Hs = mem_take<double>(pn);
    vec_copy(Hs, H, pn);
    if (previous != nullptr) {
      // The raise follows the number of empty places: a virtual orbital lacks two electrons and
      // gets 2b, a singly occupied one lacks one and gets b.
      const int32_t v = n - k - m;
      // Hs += 2b sum over the previous virtual orbitals, b over the singly occupied.
      if (v > 0)
        la_multiply_blocked(previous + int64_t{k + m} * n, previous + int64_t{k + m} * n, Hs, n, v, n, 1, -1, 0,
                            2.0 * b, 1.0);
      if (m > 0)
        la_multiply_blocked(previous + int64_t{k} * n, previous + int64_t{k} * n, Hs, n, m, n, 1, -1, 0, b, 1.0);
    }
    diagonalise(Hs, C, e, n);
    mem_release(Hs);
    // The two loops together count doubly occupied orbitals twice and singly occupied ones once.
    for (int32_t i = 0; i < na; ++i) *energy += e[i];
    for (int32_t i = 0; i < nb; ++i) *energy += e[i];
    vec_fill(D, 0.0, pn);
    vec_fill(S, 0.0, pn);
    if (k > 0) la_multiply_blocked(C, C, D, n, k, n, 1, -1, 0, 2.0, 1.0);
    // Singly occupied orbitals enter the total density once and are the only contribution to the
    // spin density.
    if (m > 0) {
      la_multiply_blocked(C + int64_t{k} * n, C + int64_t{k} * n, D, n, m, n, 1, -1, 0, 1.0, 1.0);
      la_multiply_blocked(C + int64_t{k} * n, C + int64_t{k} * n, S, n, m, n, 1, -1, 0, 1.0, 1.0);
    }
    return;
  }
  double* Hs = mem_take<double>(pn);
  const int32_t occupied[2] = {na, nb};
  // Without previous orbitals both spins have the same matrix, so it is diagonalised once and the
  // result copied to the second spin further down.
  for (int32_t s = 0; s < (previous != nullptr ? 2 : 1); ++s) {
    // H is copied afresh for each spin, because the raise and the diagonalisation both change Hs.
    vec_copy(Hs, H, pn);
    const int32_t o = occupied[s], v = n - o;
    if (previous != nullptr && v > 0) {
      const double* p = previous + s * nn + int64_t{o} * n;
      la_multiply_blocked(p, p, Hs, n, v, n, 1, -1, 0, b, 1.0);
    }
    diagonalise(Hs, C + s * nn, e + int64_t{s} * n, n);
  }
  mem_release(Hs);
  if (previous == nullptr) {
    vec_copy(C + nn, C, nn);
    vec_copy(e + n, e, n);
  }
  for (int32_t i = 0; i < na; ++i) *energy += e[i];
  for (int32_t i = 0; i < nb; ++i) *energy += e[n + i];
  // D holds alpha, S beta, then D = alpha + beta and S = alpha - beta.
  vec_fill(D, 0.0, pn);
  vec_fill(S, 0.0, pn);
  if (na > 0) la_multiply_blocked(C, C, D, n, na, n, 1, -1, 0, 1.0, 1.0);
  if (nb > 0) la_multiply_blocked(C + nn, C + nn, S, n, nb, n, 1, -1, 0, 1.0, 1.0);
  // Both inputs are read before either is overwritten, which lets the sum and the difference
  // replace them in place.
  for (int64_t i = 0; i < pn; ++i) {
    const double a = D[i], c = S[i];
    D[i] = a + c;
    S[i] = a - c;
  }
}

// Adds the second-order response of one spin, -2 times the sum over occupied i and virtual a of
// Y_p Y_q / (e_a - e_i), to the packed Hessian. dH holds count packed matrices, one per
// coordinate. The orbitals are rows of C with the occupied ones first.
void qm_add_orbital_response_hessian(double* hessian, const double* dH, const double* C, const double* e,
                                     int32_t n, int32_t o, int32_t count, int32_t* undefined) {
  const int32_t v = n - o;
  // With no occupied or no virtual orbitals nothing can mix, and the Hessian stays as it is.
  if (o <= 0 || v <= 0 || count <= 0) return;
  const int64_t ov = int64_t{o} * v, pn = packed(n);
  double* T = mem_take<double>(int64_t{n} * o + 2 * count * ov);
  double* Y = T + int64_t{n} * o;  // count rows of o x v
  double* R = Y + count * ov;
  for (int32_t p = 0; p < count; ++p) {
    // T = dH_p C_occ^T (n x o), Y_p = T^T C_virt^T (o x v).
    la_multiply_blocked(dH + p * pn, C, T, n, n, o, 0, 1, -1, 1.0, 0.0);
    la_multiply_blocked(T, C + int64_t{o} * n, Y + p * ov, o, n, v, 1, 1, -1, 1.0, 0.0);
  }
  // R = Y / (e_a - e_i). A pair of one energy that a perturbation couples
  // leaves the second derivatives undefined; one that none couples (by
  // symmetry) contributes nothing.
  for (int32_t i = 0; i < o; ++i)
    for (int32_t a = 0; a < v; ++a) {
      const int64_t ia = int64_t{i} * v + a;
      const double gap = e[o + a] - e[i];
      // Written as a negated comparison so that a gap that is not a number also counts as
      // degenerate.
      const bool degenerate = !(std::fabs(gap) > 1e-10);
      for (int32_t p = 0; p < count; ++p) {
        const double y = Y[p * ov + ia];
        // The return comes before the product at the end, so the Hessian has received nothing from
        // this call when the flag is set.
        if (degenerate && std::fabs(y) > 1e-10 && undefined != nullptr) {
          *undefined = 1;
          mem_release(T);
          return;
        }
        if (degenerate && std::fabs(y) > 1e-10)
          run_fatal_stop_printf("\n QM model: occupied orbital %d and virtual orbital %d have one energy (%.8f Eh) "
                                "and couple: the Hessian of this structure is undefined\n",
                                i + 1, o + a + 1, e[i]);
        // For Y = 0.2 and a gap of 0.5, R is 0.4, and the pair adds -2 * 0.4 * 0.2 = -0.16 to that
        // diagonal element.
        R[p * ov + ia] = degenerate ? 0.0 : y / gap;
      }
    }
  la_multiply_blocked(R, Y, hessian, count, static_cast<int32_t>(ov), count, -1, 1, 0, -2.0, 1.0);
  mem_release(T);
}

// The index of an atom pair is the sum of squares of its blocks in D and S. Two atoms with one
// function each and a shared electron pair have D_ij = 1 and S_ij = 0, which gives a bond index of
// 1. Only set-1 functions are counted.
void qm_compute_bond_indices(double* out, const double* D, const double* S, const int32_t* offsets, int32_t n) {
  if (n < 1) return;
  int32_t largest = 0;
  for (int32_t a = 0; a < n; ++a) largest = std::max(largest, offsets[a + 1] - offsets[a]);
  // Sized for the largest atom and reused for all pairs; the extra element avoids an empty
  // request.
  double* block = mem_take<double>(2 * int64_t{largest} * largest + 1);
  double* second = block + int64_t{largest} * largest;
  for (int32_t i = 1; i < n; ++i)
    for (int32_t j = 0; j < i; ++j) {
      const int32_t ri = offsets[i + 1] - offsets[i], cj = offsets[j + 1] - offsets[j];
      const int64_t size = int64_t{ri} * cj;
      double sum = 0.0;
      if (size > 0) {
        // The copy routine works in both directions and so takes non-const pointers; the final 1
        // selects reading out of D, which is not changed. Since j < i, the block lies wholly in
        // the stored lower triangle.
        vec_block_copy(const_cast<double*>(D), block, 0, 0, 0, offsets[j], offsets[i], cj, ri, 1);
        vec_block_copy(const_cast<double*>(S), second, 0, 0, 0, offsets[j], offsets[i], cj, ri, 1);
        sum = vec_dot(block, block, size) + vec_dot(second, second, size);
      }
      // Pairs are stored without the diagonal, so i = 2, j = 1 goes to 2 * 1 / 2 + 1 = 2. A pair
      // without functions gets 0.
      out[int64_t{i} * (i - 1) / 2 + j] = sum;
    }
  mem_release(block);
}

namespace {

// Moments of an element without a moment list: none.
const double kNoMoments[64] = {};

// Contracts an atom's own density block with the block the builder makes for a point, and adds the
// result to that point's value. Density between different atoms does not enter. M is a packed
// triangle over set 1, or, when mixed, a full n1 x n2 matrix.
void add_point_potential(double* values, const double* M, const double* points, const double* xyz,
                         const int32_t* z, QmData* data, int32_t count, int32_t n, int32_t mixed) {
  if (count <= 0 || n <= 0) return;
  int32_t o1 = 0, o2 = 0, n1 = 0, n2 = 0;
  qm_lay_out_basis(nullptr, nullptr, nullptr, nullptr, &n1, &n2, nullptr, nullptr, z, data, n);
  for (int32_t a = 0; a < n; ++a) {
    const int32_t slot = qm_slot_of(data, z[a]);
    const int32_t l1 = qm_slot_l(data, 1, slot), l2 = mixed ? qm_slot_l(data, 2, slot) : l1;
    const int32_t na = (l1 + 1) * (l1 + 1), ma = (l2 + 1) * (l2 + 1);
    // The starts are saved and moved on before the skip below, so an atom that contributes nothing
    // still shifts the ranges of those after it.
    const int32_t first = o1, second = o2;
    o1 += na;
    o2 += mixed ? ma : 0;
    if (l1 < 0 || l2 < 0 || na == 0 || ma == 0) continue;
    const double* moments = qm_element_values(data, mixed ? kQmQ1a : kQmQa, slot);
    if (moments == nullptr) moments = kNoMoments;
    const int64_t size = int64_t{na} * ma;
    double* block = mem_take<double>(2 * size);
    double* Q = block + size;
    if (mixed)
      for (int32_t i = 0; i < na; ++i) vec_copy(block + int64_t{i} * ma, M + int64_t{first + i} * n2 + second, ma);
    else
      vec_block_copy(const_cast<double*>(M), block, 0, 0, 0, first, first, na, na, 1);
    // The mixed matrix stores each set-1 and set-2 pair once, although it stands for both orders,
    // hence the 2. The set-1 block is unpacked into a full square and already holds both.
    const double factor = mixed ? 2.0 : 1.0;
    for (int32_t p = 0; p < count; ++p) {
      qm_build_onecentre_direction_block(Q, points + 3 * int64_t{p}, xyz + 3 * a, moments, mixed ? l2 : l1, l1,
                                         mixed);
      values[p] += factor * vec_dot(Q, block, size);
    }
    mem_release(block);
  }
}

}  // namespace

void qm_add_point_potential_set1(double* values, const double* D, const double* points, const double* xyz,
                                 const int32_t* z, QmData* data, int32_t count, int32_t n) {
  add_point_potential(values, D, points, xyz, z, data, count, n, 0);
}

void qm_add_point_potential_mixed(double* values, const double* X, const double* points, const double* xyz,
                                  const int32_t* z, QmData* data, int32_t count, int32_t n) {
  add_point_potential(values, X, points, xyz, z, data, count, n, 1);
}

}  // namespace kelvane

namespace kelvane {

// Reduces the symmetric n x n matrix M to a packed k x k matrix over orthonormal functions that
// resemble the k set-1 functions most. The space is spanned by the o occupied orbitals and the w =
// k - o best virtual combinations. Needs o <= k <= n, orthonormal rows in C and the set-1
// functions in the first k columns.
void qm_project_to_set1(double* out, const double* M, const double* C, int32_t o, int32_t k, int32_t n) {
  const int32_t v = n - o, w = k - o;
  const int64_t pk = packed(k);
  double* T = mem_take<double>(pk + 2 * int64_t{n} * k + int64_t{k} * k + k + int64_t{v} * k + 1);
  double* B = T + pk;            // k orbitals over n, then G (n x k), then X
  double* G = B + int64_t{n} * k;
  double* V = G + int64_t{n} * k;  // k x k eigenvectors
  double* e = V + int64_t{k} * k;
  double* Q = e + k;             // v x k, later v x w
  // The virtual combinations with the largest set-1 weight.
  for (int32_t a = 0; a < v; ++a) vec_copy(Q + int64_t{a} * k, C + int64_t{o + a} * n, k);
  if (w > 0 && v > 0) {
    // T = Q^T Q measures how much of the virtual space lies in set 1. Its eigenvectors with the
    // largest eigenvalues give the wanted combinations.
    la_multiply_blocked(Q, Q, T, k, v, k, 1, -1, 0, 1.0, 0.0);
    la_jacobi_eigen(T, V, e, k, 0);
    la_sort_eigenpairs(V, e, k, k, -1);
    // Dividing by the square root of the eigenvalue normalises the combinations that are formed
    // from these rows next.
    vec_scale_rows_power(V, e, k, w, 1);
    // S = Q V_w^T (v x w) into G; B_(o+i) = sum_a S[a][i] C_(o+a).
    la_multiply_blocked(Q, V, G, v, k, w, -1, 1, -1, 1.0, 0.0);
    la_multiply_blocked(G, C + int64_t{o} * n, B + int64_t{o} * n, w, v, n, 1, -1, -1, 1.0, 0.0);
  }
  // Fills rows 0 to o - 1 of B; the selected virtual combinations already occupy rows o to k - 1.
  vec_copy(B, C, int64_t{o} * n);
  // U = the set-1 part of each B_i; G = B^T U (n x k).
  for (int32_t i = 0; i < k; ++i) vec_copy(V + int64_t{i} * k, B + int64_t{i} * n, k);
  // G holds the projections of the set-1 functions onto the chosen space, one per column. They are
  // no longer orthonormal, which the next steps repair.
  la_multiply_blocked(B, V, G, n, k, k, 1, -1, -1, 1.0, 0.0);
  // (G^T G)^(-1/2) packed into T.
  la_multiply_blocked(G, G, T, k, n, k, 1, -1, 0, 1.0, 0.0);
  la_jacobi_eigen(T, V, e, k, 0);
  // V enters the product below twice, so its rows are scaled by the power -1/4. An eigenvalue of
  // 16 gives a factor of 1/2, and the product then holds 1/4 = 16^(-1/2).
  vec_scale_rows_power(V, e, k, k, 2);
  la_multiply_blocked(V, V, T, k, k, k, 1, -1, 0, 1.0, 0.0);
  // X = G T^(-1/2) (n x k) into B; out = X^T (M X).
  la_multiply_blocked(G, T, B, n, k, k, -1, 0, -1, 1.0, 0.0);
  // G can be overwritten now, since X has been completed in B.
  la_multiply_blocked(M, B, G, n, n, k, 0, -1, -1, 1.0, 0.0);
  la_multiply_blocked(B, G, out, k, n, k, 1, -1, 0, 1.0, 0.0);
  mem_release(T);
}

void qm_print_orbital_table(const double* C, const double* e, const int32_t* offsets, int32_t stride,
                            int32_t count, int32_t nd, int32_t no, int32_t n) {
  // Angular momentum and m of the functions within an atom, in basis order: for l = 2 the m values
  // run 0, 1, -1, 2, -2. The tables end with l = 3, which is why the loop below stops at 16
  // functions.
  static const int32_t kL[16] = {0, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3};
  static const int32_t kM[16] = {0, 0, 1, -1, 0, 1, -1, 2, -2, 0, 1, -1, 2, -2, 3, -3};
  std::printf("\n          e:");
  for (int32_t j = 0; j < count; ++j) std::printf(" %8.5lf", e[j]);
  std::printf("\n   i at l  m");
  for (int32_t i = 1; i <= count; ++i) {
    // Marks the last doubly occupied orbital, the singly occupied ones and the first virtual. With
    // nd = 4 and no = 1, orbital 4 gets o, 5 gets s and 6 gets v.
    const char mark = i == nd ? 'o' : (i > nd && i <= nd + no) ? 's' : i == nd + no + 1 ? 'v' : ' ';
    std::printf("    %3d %c", i, mark);
  }
  std::printf("\n");
  for (int32_t a = 0; a < n; ++a)
    for (int32_t f = 0; f < offsets[a + 1] - offsets[a] && f < 16; ++f) {
      const int32_t k = offsets[a] + f;
      std::printf(" %3d %2d %d", k + 1, a + 1, kL[f]);
      // A sign is printed only for non-zero m, and both formats are equally wide so that the
      // columns stay aligned.
      std::printf(kM[f] == 0 ? " %2d" : " %+2d", kM[f]);
      // Orbitals are rows of C, so a table row reads the same function k from one orbital after
      // the other. The stride may be larger than the number of functions printed.
      for (int32_t j = 0; j < count; ++j) std::printf(" %8.5lf", C[int64_t{j} * stride + k]);
      std::printf("\n");
    }
  std::fflush(stdout);
}

}  // namespace kelvane
