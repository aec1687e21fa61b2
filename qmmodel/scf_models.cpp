// The self-consistent paths of the dense evaluator: model 1 (orbitals over
// sets 1 and 2), models 2 and 3 (orbitals over set 1, set 2 folded in) and
// model 4 (set-1 SCF, then the second-order set-2 energy).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "linalg/print.h"
#include "linalg/vector.h"
#include "linalg/packed.h"
#include "qmmodel/basis_layout.h"
#include "qmmodel/dipole_matrices.h"
#include "qmmodel/eri_builds.h"
#include "qmmodel/eri_lists.h"
#include "qmmodel/evaluator.h"
#include "qmmodel/evaluator_paths.h"
#include "qmmodel/folding.h"
#include "qmmodel/g6_coupling.h"
#include "qmmodel/hamiltonian.h"
#include "qmmodel/reference_energy.h"
#include "qmmodel/reference_terms.h"
#include "linalg/matrix.h"
#include "qmmodel/scf_solver.h"
#include "qmmodel/set2_perturbation.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace qm_paths {
namespace {

// Length of a packed lower triangle of n rows, which is also where row n begins: element (i, j)
// with j <= i sits at packed(i) + j and the diagonal at packed(i) + i. For example packed(3) = 6,
// and element (2, 1) is at 3 + 1 = 4.
int64_t packed(int64_t n) { return n * (n + 1) / 2; }

// Shell label of function f of an atom's set: l = floor(sqrt(f)).
int32_t shell_of(int32_t f) { return static_cast<int32_t>(std::sqrt(static_cast<double>(f) + 0.5)); }

// The atom holding function k of a set whose starts are starts[0..n].
int32_t atom_of(const int32_t* starts, int32_t n, int32_t k) {
  // The scan moves on while the next atom starts at or before k, so atoms without functions in
  // this set are passed over. With starts 0, 4, 4, 9 and k = 4 it steps past the empty atom 1 and
  // returns 2. A k beyond the last start gives the last atom.
  int32_t a = 0;
  while (a + 1 < n && starts[a + 1] <= k) ++a;
  return a;
}

// A folding gap of zero is a fault of the parameters: name both shells.
void require_fold_gaps(const double* diag, double shift, const Layout& l, const int32_t* z, int32_t n) {
  int32_t i = 0, a = 0;
  // Without set-2 functions there is nothing to fold and no gap to test. Otherwise i counts within
  // set 1 and a within set 2.
  if (l.n2 == 0 || qm_smallest_fold_gap(&i, &a, diag, shift, l.n1, l.n2) > 0.0) return;
  // The starts of set 2 follow those of set 1 in the same array and count in the combined
  // numbering, hence the offset n for the table and l.n1 for the function. The message then needs
  // the function's place within its atom, which is what shell_of expects.
  const int32_t ai = atom_of(l.offsets, n, i), aa = atom_of(l.offsets + n, n, l.n1 + a);
  run_fatal_stop_printf("\n QM model: the folding gap f2a - fa + f0 is zero between set-1 shell l=%d of element %d "
                        "and set-2 shell l=%d of element %d; change \"fa\", \"f2a\" or \"f0\"\n",
                        shell_of(i - l.offsets[ai]), z[ai], shell_of(l.n1 + a - l.offsets[n + aa]), z[aa]);
}

// Start orbitals over n (spins sets): the given ones embedded, or H
// diagonalised (copied to the beta half). False when there are none and
// the path may not diagonalise.
bool start_orbitals(double* C, double* e, const double* H, const QmEvalRequest& in, const Layout& l, int32_t n,
                    int32_t spins, bool may_diagonalise) {
  const int64_t nn = int64_t{n} * n;
  // Given start orbitals take precedence over diagonalising H. Orbital energies e are not written
  // on this branch.
  if (in.start != nullptr) {
    embed_start_orbitals(C, in.start, l.n1, n, spins);
    return true;
  }
  // The callers turn this false into a fatal stop, so a run without iterations has to bring its
  // orbitals along.
  if (!may_diagonalise) return false;
  // The diagonalisation gets a copy because the SCF still reads H afterwards.
  double* A = mem_take<double>(packed(n) + 1);
  vec_copy(A, H, packed(n));
  diagonalise(A, C, e, n);
  mem_release(A);
  // Both spins start from the same orbitals; the second set lies nn doubles after the first in C
  // and n after it in e.
  if (spins == 2) {
    vec_copy(C + nn, C, nn);
    vec_copy(e + n, e, n);
  }
  return true;
}

// energy += sum_k F_k tr(mu_k P0), P0 = diag(-w) over the first count functions.
double field_reference(const double* mu, int64_t stride, const double* field, const double* w, int32_t count) {
  // P0 is diagonal, so the traces need just the diagonals of mu. The sum is returned and the
  // caller adds it. Since the field is put into H and H acts on the full density P, this term
  // takes out the reference share, in line with the dipole, which is formed from P - diag(w). With
  // w = 2, a diagonal of 1.5 and a field component of 0.01, the contribution is -0.03.
  double sum = 0.0;
  for (int32_t k = 0; k < 3; ++k) {
    double t = 0.0;
    for (int32_t i = 0; i < count; ++i) t -= mu[k * stride + packed(i) + i] * w[i];
    sum += field[k] * t;
  }
  return sum;
}

// A null field and one of three zeros are treated alike, so the field blocks of both paths are
// skipped for either.
bool has_field(const double* field) { return field != nullptr && vec_max_abs(field, 3) > 0.0; }

// Called before a path is chosen, so an unsupported request ends before workspace is taken or
// integrals are built.
void stop_unbuilt_outputs(const QmEvalOutputs& out, int32_t model) {
  if (model == 4 && (out.gradient != nullptr || out.hessian != nullptr))
    run_fatal_stop_printf("\n QM model 4 forms the energy only: gradients and Hessians (OPTIMIZE, HESSIAN, "
                          "derivative levels above 0) need QM model 1, 2 or 3\n");
}

// Any one of the three outputs starts the full response calculation, because they are blocks of
// the same matrix over 3N + 3 perturbations.
bool wants_second_derivatives(const QmEvalOutputs& out) {
  return out.hessian != nullptr || out.dipole_derivatives != nullptr || out.polarizability != nullptr;
}

// gradient += F . d(dipole)/dR, the charge part (the dipole matrices move
// with their atoms).
void add_field_gradient(double* gradient, const double* dP, const QmEvalRequest& in, QmData* data, bool combined) {
  const int32_t N = in.n;
  // The block is 3N rows by 3 field components. It is cleared first because the routines below add
  // to it, and it is then multiplied by the field to give one number per coordinate.
  double* block = mem_take<double>(9 * int64_t{N});
  vec_fill(block, 0.0, 9 * int64_t{N});
  if (combined)
    qm_add_charge_dipole_derivatives(block, dP, in.z, data, N);
  else
    qm_add_set1_charge_dipole_derivatives(block, dP, in.z, data, N);
  vec_matrix_vector(block, in.field, gradient, 3 * N, 3, -1, 1.0, 1.0);
  mem_release(block);
}

// An evaluation at fixed orbitals (the second derivatives difference the
// extended gradient there): the orbitals over the model's functions (per
// spin), and where the orbital gradient at them goes (rotation layout).
struct Fixed {
  // Holds spins * n * n doubles, with n the number of orbital functions of the path; the beta
  // orbitals follow the alpha ones.
  const double* C = nullptr;
  // Has room for qm_rotation_length doubles, the layout that the response solver takes for its
  // right-hand sides.
  double* g = nullptr;
};

// Takes the fixed orbitals or the start orbitals; writes the fixed-orbital
// gradient before the (then iteration-free) SCF turns them canonical.
bool take_orbitals(double* C, double* e, const double* H, const QmEvalRequest& in, const Layout& l, int32_t n,
                   int32_t spins, bool may_diagonalise, const Fixed* fixed) {
  // At fixed orbitals this makes the copy and nothing more. The caller writes the orbital gradient
  // itself, once its QmScfModel is filled and before qm_solve_scf changes C.
  if (fixed == nullptr) return start_orbitals(C, e, H, in, l, n, spins, may_diagonalise);
  vec_copy(C, fixed->C, int64_t{spins} * n * n);
  return true;
}

// With iterate false the iteration limit is zero, so the solver evaluates energy and densities at
// the orbitals it is given. Evaluations at fixed orbitals depend on this.
QmScfLimits limits(const Settings& s, const QmEvalRequest& in, bool iterate) {
  QmScfLimits lim;
  lim.threshold = s.scf_threshold;
  lim.subspace = s.subspace;
  lim.iterations = iterate ? s.iterations : 0;
  lim.print = in.print;
  return lim;
}

using Path = double (*)(const QmEvalOutputs&, const QmEvalRequest&, QmData*, const Layout&, const Settings&, int32_t,
                        const Fixed*);
// The SCF densities the second derivatives start from: the deformation
// density, the spin density (null for a closed shell) and, with folding,
// half the derivatives of the folding energy in the couplings.
struct Solution {
  // These point into the single workspace of the path that fills them and are valid until that
  // path releases it. The spin density d is also set for a restricted open shell, where there is
  // one orbital set but na and nb differ.
  const double *dP = nullptr, *d = nullptr, *c = nullptr, *cs = nullptr;
};
// Declared ahead because the calls go both ways: a path calls this function after its SCF, and the
// difference route in it calls the same path again with a Fixed. A path with a Fixed does not come
// back here, which ends the recursion.
int32_t add_second_derivatives(const QmEvalOutputs& out, const QmEvalRequest& in, QmData* data, const Layout& l,
                               const Settings& settings, int32_t model, Path path, const QmScfModel& sm,
                               const double* C0, int32_t spins, const Solution& solution);

// Model 1 and model 4: lists at level 4, H over sets 1 and 2.
double run_combined(const QmEvalOutputs& out, const QmEvalRequest& in, QmData* data, const Layout& l,
                    const Settings& settings, int32_t model, const Fixed* fixed) {
  // m counts the functions of both sets and n those the orbitals span. Model 1 has n = m. Model 4
  // has n = n1, while H, mu and the lists still cover both sets for the perturbation step.
  const int32_t N = in.n, m = l.size(), n = model == 1 ? m : l.n1;
  const int32_t spins = in.closed != 0 ? 1 : 2;
  // Each spatial orbital holds one electron of a given spin, so the larger spin count bounds the
  // number of orbitals needed.
  if (std::max(l.na, l.nb) > n)
    run_fatal_stop_printf("\n QM model %d: %d electrons of one spin do not fit in %d orbitals\n", model,
                          std::max(l.na, l.nb), n);
  const ListSizes sizes = list_sizes(l, data, 4, N);
  const int64_t pm = packed(m), pn = packed(n), nn = int64_t{n} * n;
  const int64_t list_length = int64_t{sizes.eri1} + sizes.eri2;
  // All arrays of this path come from one block, and H is its start, so releasing H frees
  // everything below. The terms of the size follow the pointers: H and three mu matrices (4 pm),
  // F, Fs, P, d and eps (5 pn), C and e per spin, w, then the lists. A new array needs both a size
  // term and a pointer.
  double* H = mem_take<double>(4 * pm + 5 * pn + spins * (nn + n) + m + list_length + sizes.one1 + sizes.one2 +
                               sizes.three + 1);
  double* mu = H + pm;  // 3 combined matrices
  double* F = mu + 3 * pm;
  double* Fs = F + pn;
  double* P = Fs + pn;
  double* d = P + pn;
  double* eps = d + pn;
  double* C = eps + pn;
  double* e = C + spins * nn;
  double* w = e + spins * n;
  double* list = w + m;
  double* onecentre = list + list_length;
  // Null marks the absence of three-body tensors, and their build is skipped on that sign.
  double* three = sizes.three > 0 ? onecentre + sizes.one1 + sizes.one2 : nullptr;

  vec_fill(w, 0.0, m);
  qm_fill_reference_occupations(w, in.z, data, N);
  double energy = 0.0;
  // This sets energy to zero before adding its terms, so it has to come before the field's
  // reference term and the SCF energy.
  qm_eval_reference_energy(&energy, in.xyz, in.z, data, N, 0);
  qm_build_h(H, in.xyz, in.z, data, N, 0);
  qm_build_dipole_matrices(mu, in.xyz, in.z, data, N);
  // The field enters as +F . mu on the one-electron matrix. In model 4 the reference sum stops at
  // set 1, the set its orbitals cover.
  if (has_field(in.field)) {
    for (int32_t k = 0; k < 3; ++k) vec_axpy(H, mu + k * pm, in.field[k], pm);
    energy += field_reference(mu, pm, in.field, w, model == 1 ? m : l.n1);
  }
  qm_build_eri_tensors(list, in.xyz, in.z, data, N, 4, 0);
  qm_build_onecentre_tensors(onecentre, in.xyz, in.z, data, N);
  if (three != nullptr) qm_build_three_body_tensors(three, in.xyz, in.z, data, N);

  // Diagonalising H is allowed for model 4 or an iterating run; otherwise start or fixed orbitals
  // must exist.
  if (!take_orbitals(C, e, H, in, l, n, spins, model == 4 || in.iterate != 0, fixed))
    run_fatal_stop_printf("\n QM model %d: an evaluation at fixed orbitals needs start orbitals\n", model);
  QmScfModel sm;
  sm.H = H;
  sm.pair = list;
  sm.onecentre = onecentre;
  sm.three = three;
  sm.w = w;
  sm.offsets = l.offsets;
  sm.shells = l.shells;
  // The mode tells the solver what the orbitals cover: 1 for both sets, 0 for the set-1 SCF of
  // model 4, and -1 for the folded models. explicit_analytic later takes a negative mode as the
  // sign of folding. L is 0 here as no folded set exists.
  sm.na = l.na, sm.nb = l.nb, sm.n = n, sm.L = 0, sm.mode = model == 1 ? 1 : 0, sm.natoms = N;
  sm.exchange = qm_head_int(data, qm_head::kKFlag) != 0 ? 1 : 0;
  sm.restricted = in.closed != 0 ? 1 : 0;
  sm.soft_response = in.soft_response;
  QmScfResult res;
  res.C = C, res.e = e, res.eps = eps, res.F = F, res.Fs = Fs, res.P = P, res.d = d;
  // The order matters: the gradient belongs to the orbitals as handed in, and the solver rewrites
  // C.
  if (fixed != nullptr) qm_scf_orbital_gradient(fixed->g, C, sm);
  int32_t flag =
      qm_solve_scf(&energy, res, sm, limits(settings, in, fixed == nullptr && (model == 4 || in.iterate != 0)));
  // Model 4 ends here with an energy, its orbitals and the flag; the density-based outputs further
  // down are not filled. The perturbation step receives the flag as well, so the flag is copied
  // out after that call.
  if (model == 4) {
    qm_add_set2_perturbation(&energy, nullptr, nullptr, nullptr, C, H, list, onecentre, three, w, l.offsets, &flag, l.na, l.nb, l.n1, l.n2, N,
                             in.print);
    if (out.orbitals != nullptr) write_orbitals(out.orbitals, C, e, l.n1, n, spins);
    if (out.not_converged != nullptr) *out.not_converged = flag;
    mem_release(H);
    return energy;
  }
  if (out.not_converged != nullptr) *out.not_converged = flag;
  if (out.orbitals != nullptr) write_orbitals(out.orbitals, C, e, l.n1, n, spins);
  if (out.fock != nullptr && out.fock_length > 0) {
    // The length given by the caller selects the form: packed(n) asks for the matrix over all
    // orbital functions, packed(n1) for its projection onto set 1. With two orbital sets the beta
    // matrix follows at fock + L, so the buffer must then hold 2L doubles.
    const int64_t L = out.fock_length;
    double* second = out.fock + L;
    if (L == pn) {
      if (spins == 1) {
        vec_copy(out.fock, eps, pn);
      } else {
        // F is the mean of the two spin matrices and Fs half their difference. With F = -0.50 and
        // Fs = -0.02 the alpha element is -0.52 and the beta one -0.48.
        for (int64_t k = 0; k < pn; ++k) {
          out.fock[k] = F[k] + Fs[k];
          second[k] = F[k] - Fs[k];
        }
      }
    } else if (L == packed(l.n1)) {
      if (spins == 1) {
        qm_project_to_set1(out.fock, eps, C, l.na, l.n1, n);
      } else {
        // M holds one spin's matrix at a time. Each is projected with its own orbitals and
        // electron count, so alpha pairs with C and na, beta with C + nn and nb.
        double* M = mem_take<double>(pn);
        for (int64_t k = 0; k < pn; ++k) M[k] = F[k] + Fs[k];
        qm_project_to_set1(out.fock, M, C, l.na, l.n1, n);
        for (int64_t k = 0; k < pn; ++k) M[k] = F[k] - Fs[k];
        qm_project_to_set1(second, M, C + nn, l.nb, l.n1, n);
        mem_release(M);
      }
    } else {
      run_fatal_stop_printf("\n QM model 1: a Fock output of %lld doubles? (%lld or %lld)\n",
                            static_cast<long long>(L), static_cast<long long>(pn),
                            static_cast<long long>(packed(l.n1)));
    }
  }
  double* dP = P;  // from here on the deformation density
  // dP shares storage with P. Code that needs the full density must stand above this line or add w
  // back for as long as it needs it.
  vec_add_to_diagonal(dP, w, -1.0, 0, m, 0);
  if (out.two_electron != nullptr && out.two_electron_length > 0) {
    // The output length again picks the form: expansion_length(m) asks for the expansion over both
    // sets, other lengths for the smaller one.
    const bool full = out.two_electron_length == expansion_length(m);
    qm_expand_pairpair_list(out.two_electron, list, l.offsets, N, 4, full ? 1 : 0);
    qm_add_three_body_to_expansion(out.two_electron, dP, three, l.offsets, N);
  }
  if (out.one_centre != nullptr && out.one_centre_length > 0)
    qm_expand_onecentre_list(out.one_centre, onecentre, l.offsets, N,
                             out.one_centre_length == expansion_length(m) ? 1 : 0);
  if (in.print >= 2) {
    if (spins == 1) {
      print_orbitals(C, e, n);
    } else {
      std::puts("ea:");
      vec_print_matrix(e, 1, -n, 0);
      std::puts("Ca:");
      vec_print_matrix(C, n, n, 0);
      std::puts("eb:");
      vec_print_matrix(e + n, 1, -n, 0);
      std::puts("Cb:");
      vec_print_matrix(C + nn, n, n, 0);
    }
  }
  // The trace uses the deformation density, so the reference occupations contribute nothing to the
  // dipole.
  if (out.dipole != nullptr)
    for (int32_t k = 0; k < 3; ++k) out.dipole[k] = vec_trace_product(mu + k * pm, dP, m, 0, 0);
  if (out.point_values != nullptr && in.point_count > 0) {
    // The potential routine adds to its output, hence the clearing, and the sign is reversed
    // afterwards over all points.
    vec_fill(out.point_values, 0.0, in.point_count);
    qm_add_point_potential_set1(out.point_values, dP, in.points, in.xyz, in.z, data, in.point_count, N);
    vec_scale(out.point_values, -1.0, in.point_count);
  }
  if (out.dipole_derivatives != nullptr) qm_add_charge_dipole_derivatives(out.dipole_derivatives, dP, in.z, data, N);
  // The terms are added to what the buffer already holds, so the caller clears it, as
  // explicit_by_differences does.
  if (out.gradient != nullptr) {
    qm_eval_reference_gradient(out.gradient, in.xyz, in.z, data, N);
    // The one-electron gradient is contracted with the full density, the two-electron one with the
    // deformation density. So w goes back on the diagonal for one call and comes off again right
    // after it; otherwise the terms below would see the wrong density.
    vec_add_to_diagonal(dP, w, 1.0, 0, m, 0);
    qm_add_h_gradient(out.gradient, dP, in.xyz, in.z, data, N);
    vec_add_to_diagonal(dP, w, -1.0, 0, m, 0);
    QmEriGradientDensities dens;
    dens.dP = dP;
    // A restricted open shell has a spin density too: with one orbital set, na = 5 and nb = 4, d
    // is passed on.
    dens.d = spins == 2 || l.na != l.nb ? d : nullptr;
    dens.exchange = sm.exchange != 0 ? -0.5 : 0.0;
    qm_add_eri_gradient_at_densities(out.gradient, dens, in.xyz, in.z, data, l.offsets, N, 4);
    if (has_field(in.field)) add_field_gradient(out.gradient, dP, in, data, true);
  }
  if (fixed == nullptr && wants_second_derivatives(out)) {
    Solution sol;
    sol.dP = dP;
    sol.d = spins == 2 || l.na != l.nb ? d : nullptr;
    const int32_t failed = add_second_derivatives(out, in, data, l, settings, model, run_combined, sm, C, spins, sol);
    // The response result is merged into the SCF flag without erasing it. A positive count of
    // unconverged perturbations sets bit 4, so a flag of 1 with two failures becomes 5; a negative
    // result sets kQmResponseUndefined instead.
    if (failed != 0 && out.not_converged != nullptr) *out.not_converged |= failed < 0 ? kQmResponseUndefined : 4;
  }
  mem_release(H);
  return energy;
}

// Models 2 and 3: orbitals over set 1, set 2 folded in.
double run_folded(const QmEvalOutputs& out, const QmEvalRequest& in, QmData* data, const Layout& l,
                  const Settings& settings, int32_t model, const Fixed* fixed) {
  // Here the orbitals span the n functions of set 1, and the L functions of set 2 appear through
  // the n x L coupling arrays.
  const int32_t N = in.n, n = l.n1, L = l.n2;
  const int32_t spins = in.closed != 0 ? 1 : 2;
  if (std::max(l.na, l.nb) > n)
    run_fatal_stop_printf("\n QM model %d: %d electrons of one spin do not fit in %d orbitals\n", model,
                          std::max(l.na, l.nb), n);
  const ListSizes sizes = list_sizes(l, data, 1, N);
  const int64_t pn = packed(n), nn = int64_t{n} * n, nL = int64_t{n} * L;
  const int64_t list_length = int64_t{sizes.eri1} + sizes.eri2;
  // One block again, released through H. The ten packed matrices are H, three mu, F, Fs, P, d, eps
  // and R. The eight n x L arrays are V0, three r, Veff, Vs, c and cs. The remaining 3n + L are w,
  // g6 and diag, which spans both sets.
  double* H = mem_take<double>(10 * pn + 8 * nL + spins * (nn + n) + 3 * int64_t{n} + L + list_length +
                               sizes.one1 + sizes.three + 1);
  double* mu = H + pn;  // 3 set-1 matrices
  double* F = mu + 3 * pn;
  double* Fs = F + pn;
  double* P = Fs + pn;
  double* d = P + pn;
  double* eps = d + pn;
  double* R = eps + pn;
  double* V0 = R + pn;
  double* r = V0 + nL;  // 3 dense N1 x N2
  double* Veff = r + 3 * nL;
  double* Vs = Veff + nL;
  double* c = Vs + nL;
  double* cs = c + nL;
  double* C = cs + nL;
  double* e = C + spins * nn;
  double* w = e + spins * n;
  double* g6 = w + n;
  double* diag = g6 + n;  // n + L
  double* list = diag + n + L;
  double* onecentre = list + list_length;
  double* three = sizes.three > 0 ? onecentre + sizes.one1 : nullptr;

  qm_fill_reference_occupations(w, in.z, data, N);
  qm_fill_onecentre_diagonal(diag, in.z, data, N);
  const double shift = *qm_f0(data);
  // The gap check needs just the diagonal and the shift, so it runs before energies and integrals
  // are formed.
  require_fold_gaps(diag, shift, l, in.z, N);
  double energy = 0.0;
  qm_eval_reference_energy(&energy, in.xyz, in.z, data, N, 0);
  qm_build_h11(H, in.xyz, in.z, data, N, 0);
  vec_fill(V0, 0.0, nL);
  qm_build_h12(V0, in.xyz, in.z, data, N, 1, 0);
  vec_fill(mu, 0.0, 3 * pn);
  vec_fill(r, 0.0, 3 * nL);
  qm_set_set1_dipole_blocks(mu, in.xyz, in.z, data, pn, N);
  qm_set_mixed_dipole_blocks(r, in.z, data, nL, N, 1);
  // The returned length is where the set-1 tensors end. The mixed tensors are stored from there,
  // and sm.mixed points to that place.
  const int64_t set1 = qm_build_set1_eri_tensors(list, in.xyz, in.z, data, N, 0);
  qm_build_set2_eri_tensors(list + set1, in.xyz, in.z, data, N, 1, 0);
  qm_build_onecentre_set1_tensors(onecentre, in.xyz, in.z, data, N);
  vec_fill(R, 0.0, pn);
  qm_build_g6_matrix(R, in.xyz, in.z, data, N);
  vec_fill(g6, 0.0, n);
  qm_fill_g6_weights(g6, in.z, data, N);
  if (three != nullptr) qm_build_three_body_tensors(three, in.xyz, in.z, data, N);
  // The field acts on both parts of the one-electron operator, the set-1 block in H and the
  // set-1/set-2 coupling in V0. Leaving out either would make the energy disagree with the dipole,
  // which has a term for each. The reference term covers set 1, the range of w.
  if (has_field(in.field)) {
    for (int32_t k = 0; k < 3; ++k) {
      vec_axpy(H, mu + k * pn, in.field[k], pn);
      vec_axpy(V0, r + k * nL, in.field[k], nL);
    }
    energy += field_reference(mu, pn, in.field, w, n);
  }
  if (!take_orbitals(C, e, H, in, l, n, spins, in.iterate != 0, fixed))
    run_fatal_stop_printf("\n QM model %d: an evaluation at fixed orbitals needs start orbitals\n", model);
  QmScfModel sm;
  sm.H = H;
  sm.V0 = V0;
  sm.pair = list;
  sm.mixed = list + set1;
  sm.R = R;
  sm.onecentre = onecentre;
  sm.three = three;
  sm.w = w;
  sm.diag = diag;
  sm.offsets = l.offsets;
  sm.shells = l.shells;
  sm.na = l.na, sm.nb = l.nb, sm.n = n, sm.L = L, sm.mode = -1, sm.natoms = N;
  sm.exchange = qm_head_int(data, qm_head::kKFlag) != 0 ? 1 : 0;
  sm.restricted = in.closed != 0 ? 1 : 0;
  sm.soft_response = in.soft_response;
  // Models 2 and 3 share this whole path; this switch and the texts of the messages are where they
  // differ.
  sm.normalised = model == 3 ? 1 : 0;
  sm.shift = shift;
  sm.penalty = in.penalty;
  QmScfResult res;
  res.C = C, res.e = e, res.eps = eps, res.F = F, res.Fs = Fs, res.P = P, res.d = d;
  res.Veff = Veff, res.Vs = Vs, res.c = c, res.cs = cs;
  if (fixed != nullptr) qm_scf_orbital_gradient(fixed->g, C, sm);
  int32_t flag = qm_solve_scf(&energy, res, sm, limits(settings, in, fixed == nullptr && in.iterate != 0));
  if (out.not_converged != nullptr) *out.not_converged = flag;
  if (out.orbitals != nullptr) write_orbitals(out.orbitals, C, e, n, n, spins);
  if (in.print >= 2) {
    if (spins == 1) {
      // With one orbital set the table takes the number of doubly occupied orbitals and the number
      // of singly occupied ones: na = 5 and nb = 4 give 4 and 1.
      qm_print_orbital_table(C, e, l.offsets, n, n, std::min(l.na, l.nb), std::abs(l.na - l.nb), N);
    } else {
      qm_print_orbital_table(C, e, l.offsets, n, n, l.na, 0, N);
      qm_print_orbital_table(C + nn, e + n, l.offsets, n, n, l.nb, 0, N);
    }
  }
  if (out.fock != nullptr && out.fock_length > 0) {
    // This path offers a single form, the matrix over set 1, so another length is taken as a
    // caller's mistake.
    if (out.fock_length != pn)
      run_fatal_stop_printf("\n QM model %d: a Fock output of %d doubles? (%lld)\n", model, out.fock_length,
                            static_cast<long long>(pn));
    if (spins == 1) {
      vec_copy(out.fock, eps, pn);
      // The density output is filled together with the Fock output and not on its own. For one
      // orbital set it is half the total density, so a doubly occupied diagonal of 2 is written as
      // 1.
      if (out.density != nullptr)
        for (int64_t k = 0; k < pn; ++k) out.density[k] = 0.5 * P[k];
    } else {
      for (int64_t k = 0; k < pn; ++k) {
        out.fock[k] = F[k] + Fs[k];
        out.fock[pn + k] = F[k] - Fs[k];
      }
      if (out.density != nullptr)
        for (int64_t k = 0; k < pn; ++k) {
          // P is the sum and d the difference of the spin densities. An orbital holding one alpha
          // electron has P = d = 1, which gives 1 for alpha and 0 for beta.
          out.density[k] = 0.5 * (P[k] + d[k]);
          out.density[pn + k] = 0.5 * (P[k] - d[k]);
        }
    }
  }
  // Bond indices and the population below use the full density, so they stand before w is taken
  // off P's diagonal.
  if (out.bond_indices != nullptr) qm_compute_bond_indices(out.bond_indices, P, d, l.offsets, N);
  if (out.population != nullptr) {
    double sum = 0.0;
    for (int32_t k = 0; k < n; ++k) sum += g6[k] * P[packed(k) + k];
    *out.population = sum;
  }
  double* dP = P;
  vec_add_to_diagonal(dP, w, -1.0, 0, n, 0);
  // The coupling density c stores the set-1/set-2 block once, while the trace over the symmetric
  // matrix meets it twice, hence the factor 2.
  if (out.dipole != nullptr)
    for (int32_t k = 0; k < 3; ++k)
      out.dipole[k] = vec_trace_product(mu + k * pn, dP, n, 0, 0) + 2.0 * vec_dot(r + k * nL, c, nL);
  // Set-1 and mixed contributions are summed before the common change of sign.
  if (out.point_values != nullptr && in.point_count > 0) {
    vec_fill(out.point_values, 0.0, in.point_count);
    qm_add_point_potential_set1(out.point_values, dP, in.points, in.xyz, in.z, data, in.point_count, N);
    qm_add_point_potential_mixed(out.point_values, c, in.points, in.xyz, in.z, data, in.point_count, N);
    vec_scale(out.point_values, -1.0, in.point_count);
  }
  if (out.dipole_derivatives != nullptr)
    qm_add_set1_charge_dipole_derivatives(out.dipole_derivatives, dP, in.z, data, N);
  if (out.gradient != nullptr) {
    const bool spin = spins == 2 || l.na != l.nb;
    const double x = sm.exchange != 0 ? -0.5 : 0.0;
    qm_eval_reference_gradient(out.gradient, in.xyz, in.z, data, N);
    vec_add_to_diagonal(dP, w, 1.0, 0, n, 0);  // P again
    qm_add_h11_gradient(out.gradient, dP, in.xyz, in.z, data, N);
    // The coupling energy: sum over the stored elements of R times W.
    double* W = mem_take<double>(pn);
    // W is the derivative of the coupling energy in R, built from the full density. For a closed
    // shell with exchange, P_kk = 1.8, P_qq = 0.5 and P_kq = 0.6 give 1.8 * 0.5 - 0.5 * 0.36 =
    // 0.72. It has to be formed before w is subtracted again.
    for (int32_t k = 0; k < n; ++k)
      for (int32_t q = 0; q <= k; ++q) {
        const int64_t kq = packed(k) + q;
        W[kq] = dP[packed(k) + k] * dP[packed(q) + q] + x * dP[kq] * dP[kq] + (spin ? x * d[kq] * d[kq] : 0.0);
      }
    qm_add_g6_gradient(out.gradient, W, in.xyz, in.z, data, N);
    mem_release(W);
    // The folding energy depends on V0 through V_eff: dE/dV0 = 2c, which
    // the dense mixed form counts once per element pair of its sum.
    qm_add_h12_gradient(out.gradient, c, in.xyz, in.z, data, N, 1);
    // Back to the deformation density for the two-electron and field terms, and for the second
    // derivatives further down.
    vec_add_to_diagonal(dP, w, -1.0, 0, n, 0);
    QmEriGradientDensities dens;
    dens.dP = dP;
    dens.d = spin ? d : nullptr;
    dens.c = c;
    dens.cs = spin ? cs : nullptr;
    dens.exchange = x;
    qm_add_eri_gradient_at_densities(out.gradient, dens, in.xyz, in.z, data, l.offsets, N, 1);
    if (has_field(in.field)) add_field_gradient(out.gradient, dP, in, data, false);
  }
  // This runs last because it reads dP, d, c and cs from the workspace, which must still be
  // allocated and hold the deformation density.
  if (fixed == nullptr && wants_second_derivatives(out)) {
    const bool spin = spins == 2 || l.na != l.nb;
    Solution sol;
    sol.dP = dP;
    sol.d = spin ? d : nullptr;
    sol.c = c;
    sol.cs = spin ? cs : nullptr;
    const int32_t failed = add_second_derivatives(out, in, data, l, settings, model, run_folded, sm, C, spins, sol);
    if (failed != 0 && out.not_converged != nullptr) *out.not_converged |= failed < 0 ? kQmResponseUndefined : 4;
  }
  mem_release(H);
  return energy;
}

// The fixed-orbital part by differences (a check of the analytic terms):
// central differences of the analytic extended gradient (gradient, then
// dipole) at the fixed orbitals C into the packed v x v matrix A, and of the
// orbital gradient there into the right-hand sides G (v x Y).
void explicit_by_differences(double* A, double* G, const QmEvalRequest& in, QmData* data, const Layout& l,
                             const Settings& settings, int32_t model, Path path, const double* C, int64_t Y) {
  // A value of 1.0 is evaluated at 1.0001 and 0.9999, and the difference is multiplied by 0.5 /
  // 1e-4 = 5000.
  constexpr double kStep = 1e-4;
  const int32_t N = in.n, n3 = 3 * N, v = n3 + 3;
  double* E2 = mem_take<double>(int64_t{v} * v + 3 * int64_t{v} + 2 * Y + 1);
  double* gp = E2 + int64_t{v} * v;
  double* gm = gp + v;
  double* op = gm + v;
  double* om = op + Y;
  double* x = om + Y;  // coordinates, then the field
  // Geometry and field are copied into one array of 3N + 3 values that the request r points into.
  // Changing x[i] thus moves an atom or alters the field without touching the caller's data.
  vec_copy(x, in.xyz, n3);
  for (int32_t k = 0; k < 3; ++k) x[n3 + k] = in.field != nullptr ? in.field[k] : 0.0;
  QmEvalRequest r = in;
  r.xyz = x;
  r.field = x + n3;
  r.print = 0;
  // The orbitals come through Fixed, so the start orbitals are dropped, and printing is turned off
  // for the 2v evaluations.
  r.start = nullptr;
  r.penalty = 0.0;
  for (int32_t i = 0; i < v; ++i) {
    const double x0 = x[i];
    for (int32_t side = 0; side < 2; ++side) {
      QmEvalOutputs o;
      // Gradient and dipole are written side by side, so each buffer holds the derivative of the
      // energy in all 3N + 3 variables. It is cleared before the call because the path adds to the
      // gradient.
      o.gradient = side == 0 ? gp : gm;
      o.dipole = o.gradient + n3;
      vec_fill(o.gradient, 0.0, v);
      Fixed f;
      f.C = C;
      f.g = side == 0 ? op : om;
      x[i] = side == 0 ? x0 + kStep : x0 - kStep;
      // The path is run for its gradient, dipole and orbital gradient; the energy it returns is
      // not used.
      path(o, r, data, l, settings, model, &f);
    }
    // The saved value is put back, so no rounding from the steps builds up in x.
    x[i] = x0;
    const double s = 0.5 / kStep;
    for (int32_t j = 0; j < v; ++j) E2[int64_t{i} * v + j] = s * (gp[j] - gm[j]);
    double* Gi = G + int64_t{i} * Y;
    for (int64_t k = 0; k < Y; ++k) Gi[k] = s * (op[k] - om[k]);
  }
  // Differencing gives the two triangles slightly different numbers; their mean is stored, which
  // makes A symmetric.
  for (int32_t i = 0; i < v; ++i)
    for (int32_t j = 0; j <= i; ++j) A[packed(i) + j] = 0.5 * (E2[int64_t{i} * v + j] + E2[int64_t{j} * v + i]);
  mem_release(E2);
}

// The analytic fixed-orbital part: the explicit second derivatives of every
// term at the SCF densities into A (coordinate block; the charge dipole
// derivatives in the field rows), and the first-order matrices of the 3N + 3
// perturbations (Fx, Fsx packed over the orbital functions; with folding
// the couplings Vx, Vsx, dense n x L), all cleared by the caller.
void explicit_analytic(double* A, double* Fx, double* Fsx, double* Vx, double* Vsx, const QmEvalRequest& in,
                       QmData* data, const Layout& l, const QmScfModel& sm, const Solution& sol) {
  const int32_t N = in.n, n3 = 3 * N, n = sm.n;
  // The sign of the mode decides which set of integral routines runs. A null spin density drops
  // the spin terms throughout.
  const bool folded = sm.mode < 0, spin = sol.d != nullptr;
  const double x = sm.exchange != 0 ? -0.5 : 0.0;
  const int64_t pn = packed(n), nL = folded ? int64_t{n} * sm.L : 0;
  const ListSizes sizes = list_sizes(l, data, folded ? 1 : 4, N);
  double* P = mem_take<double>(pn + int64_t{sizes.eri1} + sizes.eri2 + 9 * int64_t{N} + 1);
  double* W = P + pn;
  double* charge = W + int64_t{sizes.eri1} + sizes.eri2;
  // Both densities are needed at once here, so the full one is rebuilt in its own array and sol.dP
  // stays unchanged: P serves the one-electron and g6 terms, dP the two-electron and charge terms.
  vec_copy(P, sol.dP, pn);
  vec_add_to_diagonal(P, sm.w, 1.0, 0, n, 0);
  qm_eval_reference_hessian(A, in.xyz, in.z, data, N);
  vec_fill(charge, 0.0, 9 * int64_t{N});
  if (!folded) {
    qm_add_h_hessian(A, P, in.xyz, in.z, data, N);
    qm_set_coulomb_pair_density(sol.dP, W, l.offsets, N, 1);
    if (x != 0.0) qm_add_exchange_pair_density(sol.dP, W, l.offsets, N, 1, x);
    if (x != 0.0 && spin) qm_add_exchange_pair_density(sol.d, W, l.offsets, N, 1, x);
    qm_add_eri_hessian(A, W, in.xyz, in.z, data, N);
    qm_add_charge_dipole_derivatives(charge, sol.dP, in.z, data, N);
  } else {
    qm_add_h11_hessian(A, P, in.xyz, in.z, data, N);
    qm_add_h12_hessian(A, sol.c, in.xyz, in.z, data, N, 1);
    // The return value is the length of the set-1 part of W; the mixed pair densities are placed
    // behind it, mirroring the integral list.
    const int64_t set1 = qm_set_coulomb_pair_density_set1(sol.dP, W, l.offsets, N);
    if (x != 0.0) qm_add_exchange_pair_density_set1(sol.dP, W, l.offsets, N, x);
    if (x != 0.0 && spin) qm_add_exchange_pair_density_set1(sol.d, W, l.offsets, N, x);
    qm_add_set1_eri_hessian(A, W, in.xyz, in.z, data, N);
    if (sm.L > 0) {
      double* Wm = W + set1;
      qm_set_mixed_coulomb_pair_density(sol.c, sol.dP, Wm, l.offsets, N);
      if (x != 0.0) qm_add_mixed_exchange_pair_density(sol.c, sol.dP, Wm, l.offsets, N, x);
      if (x != 0.0 && spin) qm_add_mixed_exchange_pair_density(sol.cs, sol.d, Wm, l.offsets, N, x);
      qm_add_set2_eri_hessian(A, Wm, in.xyz, in.z, data, N, 1);
    }
    // W is used again for the weights of the g6 coupling, the same products as in the gradient of
    // run_folded. The two-electron Hessians above must have been added by now.
    qm_set_diagonal_pair_density(P, W, n);
    if (x != 0.0) qm_add_elementwise_pair_density(P, W, n, x);
    if (x != 0.0 && spin) qm_add_elementwise_pair_density(sol.d, W, n, x);
    qm_add_g6_hessian(A, W, in.xyz, in.z, data, N);
    qm_add_set1_charge_dipole_derivatives(charge, sol.dP, in.z, data, N);
  }
  // The charge part fills the rows of the field components, which follow the 3N coordinate rows.
  // For two atoms n3 = 6, so the second component with coordinate a goes to packed(7) + a = 28 +
  // a. The field-field block gets nothing here.
  for (int32_t a = 0; a < n3; ++a)
    for (int32_t c = 0; c < 3; ++c) A[packed(n3 + c) + a] += charge[3 * a + c];

  // First-order matrices: the one-electron derivatives (with the field's
  // share, the dipole operator moving with its atom), the dipole operator
  // for the field components, then the two-electron and coupling terms.
  double* Fsp = spin ? Fsx : nullptr;
  // The matrices lie one after another by perturbation, 3N coordinates and then three field
  // components. That is why the dipole matrices start at n3 * pn, and the mixed ones at n3 * nL.
  if (!folded) {
    qm_build_hamiltonian_derivatives(Fx, in.xyz, in.z, data, N);
    qm_build_dipole_matrices(Fx + n3 * pn, in.xyz, in.z, data, N);
  } else {
    qm_add_set1_hamiltonian_derivatives(Fx, in.xyz, in.z, data, pn, N);
    qm_set_set1_dipole_blocks(Fx + n3 * pn, in.xyz, in.z, data, pn, N);
    if (sm.L > 0) {
      qm_add_mixed_hamiltonian_derivatives(Vx, in.xyz, in.z, data, nL, N, 1);
      qm_set_mixed_dipole_blocks(Vx + n3 * nL, in.z, data, nL, N, 1);
    }
  }
  // Moving an atom shifts the dipole diagonal of its own functions, so the derivative of the field
  // term is -field[c] on those diagonal elements. With folding, the loop over sets stops at set 1
  // because Fx covers no others.
  if (has_field(in.field))
    for (int32_t a = 0; a < N; ++a)
      for (int32_t c = 0; c < 3; ++c) {
        double* M = Fx + (3 * int64_t{a} + c) * pn;
        for (int32_t set = 0; set < (folded ? 1 : 2); ++set)
          for (int32_t k = l.offsets[set * N + a]; k < l.offsets[set * N + a + 1]; ++k)
            M[packed(k) + k] -= in.field[c];
      }
  if (!folded) {
    qm_add_fock_derivatives(Fx, Fsp, sol.dP, sol.d, in.xyz, in.z, data, N, x);
  } else {
    qm_add_set1_fock_derivatives(Fx, Fsp, sol.dP, sol.d, in.xyz, in.z, data, pn, N, x);
    // The g6 coupling is contracted with the full density P, unlike the two-electron terms around
    // it, which take dP.
    qm_add_g6_fock_derivatives(Fx, Fsp, P, sol.d, in.xyz, in.z, data, pn, N, x);
    if (sm.L > 0)
      qm_add_mixed_fock_derivatives(Fx, Fsp, Vx, spin ? Vsx : nullptr, sol.dP, sol.d, sol.c, sol.cs, in.xyz, in.z,
                                    data, N, x);
  }
  mem_release(P);
}

// The second derivatives over the 3N coordinates and the three field
// components: the fixed-orbital part (orbitals held at the SCF solution),
// analytic or, on request, by differences, and the orbital relaxation by
// the coupled-perturbed equations. Writes the Hessian, the dipole
// derivatives (the charge part included) and the polarizability; returns
// the number of perturbations whose response did not converge.
int32_t add_second_derivatives(const QmEvalOutputs& out, const QmEvalRequest& in, QmData* data, const Layout& l,
                               const Settings& settings, int32_t model, Path path, const QmScfModel& sm,
                               const double* C0, int32_t spins, const Solution& solution) {
  const int32_t N = in.n, n3 = 3 * N, v = n3 + 3, n = sm.n;
  const int64_t Y = qm_rotation_length(sm), nn = int64_t{n} * n, pv = packed(v);
  // Without iterations the response solver gets a limit of 0 as well; otherwise it may take up to
  // 32.
  const int32_t limit = in.iterate != 0 ? 32 : 0, print = in.print != 0 ? 1 : 0;
  double* C = mem_take<double>(spins * (nn + n) + Y + pv + 1);
  double* e = C + spins * nn;
  double* g = e + spins * n;
  double* A = g + Y;
  // The next call rotates the orbitals in place, so it works on a copy and the path keeps its own.
  // Both routes below use this rotated set, which keeps the right-hand sides and the solver in the
  // same orbital basis.
  vec_copy(C, C0, spins * nn);
  qm_scf_gradient_and_product(g, nullptr, nullptr, C, e, sm);  // block-canonical C and e
  // The analytic route adds into A, so it has to start from zero.
  vec_fill(A, 0.0, pv);
  int32_t failed = 0;
  if (in.explicit_differences != 0) {
    double* G = mem_take<double>(int64_t{v} * Y + 1);
    explicit_by_differences(A, G, in, data, l, settings, model, path, C, Y);
    failed = qm_solve_response(A, G, C, e, sm, v, settings.response_threshold, limit, print);
    mem_release(G);
  } else {
    const int64_t pn = packed(n), nL = sm.mode < 0 ? int64_t{n} * sm.L : 0;
    // Holds a plain and a spin matrix for each perturbation, plus their couplings with folding.
    // Ten atoms give v = 33; with n = 40 and no folding that is 2 * 33 * 820 = 54120 doubles.
    // Without folding nL is 0, and Vx and Vsx have no length.
    const int64_t size = 2 * v * (pn + nL);
    double* Fx = mem_take<double>(size + 1);
    // The derivative routines add to these arrays, and explicit_analytic leaves the clearing to
    // its caller.
    vec_fill(Fx, 0.0, size);
    double* Fsx = Fx + v * pn;
    double* Vx = Fsx + v * pn;
    double* Vsx = Vx + v * nL;
    explicit_analytic(A, Fx, Fsx, Vx, Vsx, in, data, l, sm, solution);
    // A batch size that is not positive means the default of 32.
    const int32_t batch = in.response_batch > 0 ? in.response_batch : 32;
    failed = qm_solve_response_matrices(A, Fx, Fsx, Vx, Vsx, C, e, sm, v, settings.response_threshold, limit, print,
                                        batch);
    mem_release(Fx);
  }
  // Packed storage goes row by row, so the coordinate block is simply the first packed(3N)
  // elements.
  if (out.hessian != nullptr) vec_copy(out.hessian, A, packed(n3));
  // These values are assigned, not added. The path has already put the charge part into this
  // output, and A contains it too, so adding would count it twice.
  if (out.dipole_derivatives != nullptr)
    for (int32_t a = 0; a < n3; ++a)
      for (int32_t c = 0; c < 3; ++c) out.dipole_derivatives[3 * a + c] = A[packed(n3 + c) + a];
  // The field-field block is copied as a packed 3 x 3 triangle of six values: the derivative of
  // the dipole with respect to the field, with orbital relaxation included.
  if (out.polarizability != nullptr)
    for (int32_t a = 0; a < 3; ++a)
      for (int32_t c = 0; c <= a; ++c) out.polarizability[packed(a) + c] = A[packed(n3 + a) + n3 + c];
  mem_release(C);
  return failed;
}

}  // namespace

// Reads the model number from the parameters and picks the path: 2 and 3 go to the folded one,
// other values to the combined one. The null last argument marks a normal evaluation, in which the
// SCF may iterate and second derivatives may be formed.
double run_self_consistent(const QmEvalOutputs& out, const QmEvalRequest& in, QmData* data, const Layout& l,
                           const Settings& settings) {
  const int32_t model = qm_head_int(data, qm_head::kModel);
  stop_unbuilt_outputs(out, model);
  if (model == 2 || model == 3) return run_folded(out, in, data, l, settings, model, nullptr);
  return run_combined(out, in, data, l, settings, model, nullptr);
}

}  // namespace qm_paths
}  // namespace kelvane
