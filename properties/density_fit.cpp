// Density fits in the Coulomb metric: AFIT, DFIT and task TEST_V.
#include "properties/density_fit.h"

#include <cmath>
#include <cstdio>

#include "integrals/drivers/fit_metric_driver.h"
#include "integrals/drivers/fit_records.h"
#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/one_electron/multipoles.h"
#include "linalg/diag.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "properties/coulomb_matrix.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Fits a density in the Coulomb metric and studies the fit. prop_fit_prepare writes the metric,
// overlap, projection and moments to records; prop_fit_atomic_multipoles reads them back, so it
// must run later, on records written with the labels, shell moments and charges named. It then
// solves the fit again for a series of penalty weights. prop_test_v_solver needs none of these
// records and checks a conjugate-gradient solver on a problem whose answer is known. Symmetric
// matrices are stored as packed lower triangles, with row i starting at i(i + 1)/2.
inline int64_t packed_size(int64_t n) { return n * (n + 1) / 2; }

// y = A x for the packed symmetric n x n matrix A.
void packed_times_vector(double* y, const double* A, const double* x, int32_t n) {
  // y is cleared before x is read, so the two must not overlap. Each stored off-diagonal element
  // is used twice, once for row i and once for row j. With A = {2, 1, 3} and x = {1, 2}, y[0] = 2
  // + 1 * 2 = 4 and y[1] = 1 * 1 + 3 * 2 = 7.
  vec_fill(y, 0.0, n);
  for (int64_t i = 0; i < n; ++i) {
    const double* row = A + packed_size(i);
    double sum = 0.0;
    for (int64_t j = 0; j < i; ++j) {
      sum += row[j] * x[j];
      y[j] += row[j] * x[i];
    }
    y[i] += sum + row[i] * x[i];
  }
}

// Same-atom pairs of functions that both have l >= 1.
inline bool penalised(const int32_t* labels, int64_t p, int64_t q) {
  // Each function has four labels, of which the atom and l are used here. Functions with l = 0
  // never take part, so no penalty acts directly on the coefficients that carry charge; p == q
  // does count once l >= 1.
  return labels[4 * p] == labels[4 * q] && labels[4 * p + 1] >= 1 && labels[4 * q + 1] >= 1;
}

// 1/2 c^T P c over the penalised pairs of the packed matrix P.
double penalty_energy(const double* P, const double* c, const int32_t* labels, int32_t M) {
  // The loop visits each pair once. An off-diagonal pair stands for two equal terms of the full
  // sum, so its factor is 2 * 1/2 = 1, while a diagonal term keeps 1/2.
  double sum = 0.0;
  for (int64_t i = 0; i < M; ++i)
    for (int64_t j = 0; j <= i; ++j)
      if (penalised(labels, i, j)) sum += (i == j ? 0.5 : 1.0) * c[i] * P[packed_size(i) + j] * c[j];
  return sum;
}

[[noreturn]] void stop_with(const char* text) {
  if (run_state.master) std::printf("\n %s\n", text);
  run_fatal_stop();
}

}  // namespace

void prop_fit_function_moments(double* out, const Basis* fit) { intd_basis_function_moments_here(fit, out); }

void prop_fit_prepare(const char* molecule, const char* basis, const char* fit_basis, const char* density,
                      const char* metric, const char* projection, const char* moments, const char* charges,
                      const char* shell_moments, const char* labels, double* coulomb_energy, int32_t four) {
  // Every relativistic level hands the one packed density of record "D"
  // over the kinetically balanced functions: the fit projects it with the
  // small components (one-matrix mode).
  const int32_t hamiltonian = four != 0 ? 1 : 0;
  Molecule* mol = mol_read(1, molecule);
  Basis* bas = bas_read(1, basis, mol);
  Basis* fit = bas_read(1, fit_basis, mol);
  const int64_t n = bas->nfunc, M = fit->nfunc, np = packed_size(n), mp = packed_size(M);
  // One block in this order: the density, V and S together, the projection, four moments per
  // function, and J. V and S have to stay adjacent because they are written as a single record of
  // 16 mp bytes.
  double* D = mem_take<double>(np + 2 * mp + 5 * M + np + 1);
  double* V = D + np;
  double* gamma = V + 2 * mp;
  double* m = gamma + M;
  double* J = m + 4 * M;
  if (run_state.master) rec_read(density, 0, D, 8 * np);
  intd_fit_metric(V, fit, 0.0);  // collective; the master computes
  // The density was read on the master alone, and the projection below is called with it on every
  // node.
  msg_transfer(D, static_cast<int32_t>(np), 2, 0, 'b');
  intd_overlap(V + mp, fit, 1e-16);
  if (run_state.master) rec_write(metric, 0, V, 16 * mp);
  if (hamiltonian == 0)
    intd_fit_project_density(D, gamma, bas, fit, 1, 0.0, 1e-16);
  else
    intd_fit_project_density_dirac(D, gamma, bas, fit, 1, 1, 1e-16);
  prop_fit_function_moments(m, fit);
  if (run_state.master) {
    rec_write(projection, 0, gamma, 8 * M);
    rec_write(moments, 0, m, 32 * M);
  }
  // The master's pointer decides for all nodes. Without the broadcast, a node that passes a
  // different pointer would skip or enter the Coulomb build alone; the result is stored through
  // the master's pointer only.
  int32_t want_energy = coulomb_energy != nullptr ? 1 : 0;
  msg_transfer(&want_energy, 1, 1, 0, 'b');
  if (want_energy != 0) {
    if (run_state.master) vec_fill(J, 0.0, np);
    // the scalar-relativistic self-energy needs the small-component
    // integrals, which only the stored list has
    if (hamiltonian == 0)
      prop_coulomb_matrix(J, D, molecule, basis, 1, 1e-16);
    else
      prop_coulomb_matrix_stored(J, D, molecule, basis, hamiltonian, 1e-16);
    if (run_state.master) *coulomb_energy = 0.5 * vec_trace_product(J, D, static_cast<int32_t>(n), 0, 0);
  }
  if (run_state.master) {
    if (charges != nullptr) rec_write(charges, 0, mol->charge, 8 * static_cast<int64_t>(mol->natom));
    // This one test covers both records: a caller who names labels must name shell_moments too,
    // and without labels neither is written.
    if (labels != nullptr) {
      int32_t* label = mem_take<int32_t>(4 * M + 1);
      double* q = mem_take<double>(M + 1);
      bas_function_descriptors(label, q, fit);
      rec_write(shell_moments, 0, q, 8 * M);
      rec_write(labels, 0, label, 16 * M);
      mem_release(label);
    }
  }
  mem_release(mol);
}

void prop_fit_atomic_multipoles(const char* metric, const char* projection, const char* charges,
                                const char* shell_moments, const char* labels, double coulomb_energy, int32_t M,
                                int32_t penalty_from_metric) {
  const bool master = run_state.master != 0;
  const int64_t mp = packed_size(M), M2 = static_cast<int64_t>(M) * M;
  int32_t* label = mem_take<int32_t>(4 * static_cast<int64_t>(M) + 1);
  // Both sizes come from the labels. Starting Nr at 1 and L at 0 leaves a table of one row and one
  // column even when M is 0.
  int32_t Nr = 1, L = 0;
  if (master) {
    if (M > 0) rec_read(labels, 0, label, 16 * static_cast<int64_t>(M));
    for (int32_t k = 0; k < M; ++k) {
      Nr = std::max(Nr, label[4 * k] + 1);
      L = std::max(L, label[4 * k + 1]);
    }
    std::printf("\nL=%d Nr=%d\n", L, Nr);
  }
  msg_transfer(&Nr, 1, 1, 0, 'b');
  msg_transfer(&L, 1, 1, 0, 'b');
  // The components of l take 2l + 1 columns starting at l * l. For L = 2 that makes 9 columns: 0
  // for l = 0, 1 to 3 for l = 1 and 4 to 8 for l = 2.
  const int32_t width = (L + 1) * (L + 1);
  double* VS =
      mem_take<double>(3 * mp + 2 * M2 + 5 * static_cast<int64_t>(M) + static_cast<int64_t>(Nr) * (width + 1) + 1);
  double* A = VS + 2 * mp;
  double* X = A + mp;
  double* Aplus = X + M2;
  double* e = Aplus + M2;
  double* gamma = e + M;
  double* q = gamma + M;
  double* c = q + M;
  double* scratch = c + M;
  double* table = scratch + M;
  double* Z = table + static_cast<int64_t>(Nr) * width;
  if (master) {
    rec_read(metric, 0, VS, 16 * mp);
    rec_read(projection, 0, gamma, 8 * static_cast<int64_t>(M));
    rec_read(shell_moments, 0, q, 8 * static_cast<int64_t>(M));
    rec_read(charges, 0, Z, 8 * static_cast<int64_t>(Nr));
  }
  const double* V = VS;
  const double* P = penalty_from_metric ? VS : VS + mp;
  int32_t steps = 24;
  msg_transfer(&steps, 1, 1, 0, 'b');
  for (int32_t step = -1; step <= steps; ++step) {
    // The first pass is the fit without penalty. After it the weight doubles at every step: step 0
    // gives 2^-16, step 16 gives 1 and step 24 gives 256.
    const double w = step < 0 ? 0.0 : std::ldexp(1.0, step - 16);
    if (master) {
      // A starts again from V at each step, so that the penalties of earlier weights do not add
      // up.
      vec_copy(A, V, mp);
      for (int64_t i = 0; i < M; ++i)
        for (int64_t j = 0; j <= i; ++j)
          if (penalised(label, i, j)) A[packed_size(i) + j] += w * P[packed_size(i) + j];
    }
    la_diagonalize(A, X, e, M);
    // Counting from the front relies on the eigenvalues being in ascending order. Directions below
    // 1e-10 are left out of the inverse, where dividing by them would blow up rounding errors.
    int32_t dropped = 0;
    if (master) {
      while (dropped < M && e[dropped] < 1e-10) ++dropped;
      if (dropped > 0) std::printf("n=%d\n", dropped);
      // The eigenvectors are rows of X. The rows that remain are scaled by their eigenvalues and
      // multiplied with themselves below, which gives the pseudo-inverse Aplus in packed form.
      vec_scale_rows_power(X + static_cast<int64_t>(dropped) * M, e + dropped, M, M - dropped, 1);
    }
    // All nodes need the same count, since it decides whether they enter the product and with what
    // dimensions. If every direction is dropped, Aplus is zero and so are the coefficients.
    msg_transfer(&dropped, 1, 1, 0, 'b');
    if (M - dropped > 0)
      la_matrix_multiply(X + static_cast<int64_t>(dropped) * M, X + static_cast<int64_t>(dropped) * M, Aplus, M,
                         M - dropped, M, 1, -1, 0, 1.0, 0.0);
    else if (master)
      vec_fill(Aplus, 0.0, mp);
    // The rest of the step is the master's work; the other nodes go on to meet it at the next
    // diagonalisation.
    if (!master) continue;
    packed_times_vector(c, Aplus, gamma, M);
    packed_times_vector(scratch, V, c, M);
    // The self-energy of the fitted density is taken with the plain V, not with A, so the penalty
    // term itself does not enter the error.
    const double error = coulomb_energy - 0.5 * vec_dot(c, scratch, M);
    const double v = penalty_energy(VS, c, label, M), s = penalty_energy(VS + mp, c, label, M);
    std::printf("\n w = %14.8e: h = %14.8e, %14.8e; e = %14.8e; v = %14.8e, s = %14.8e\n", w, M > 0 ? e[0] : 0.0,
                M > 0 ? e[M - 1] : 0.0, error, v, s);
    vec_fill(table, 0.0, static_cast<int64_t>(Nr) * width);
    // Column 0 starts from the nuclear charge and the fitted electrons are subtracted, so it ends
    // as a net charge: a nucleus of 8 with 8.3 fitted electrons gives -0.3. The other columns
    // start from zero.
    for (int32_t a = 0; a < Nr; ++a) table[static_cast<int64_t>(a) * width] = Z[a];
    for (int32_t k = 0; k < M; ++k) {
      const int32_t l = label[4 * k + 1];
      if (l > L) continue;
      // The column is l * l plus the component. With width 9, component 2 of l = 1 on atom 2 goes
      // to 2 * 9 + 1 + 2 = 21.
      table[static_cast<int64_t>(label[4 * k]) * width + l * l + label[4 * k + 3]] -= c[k] * q[k];
    }
    double total = 0.0;
    for (int32_t a = 0; a < Nr; ++a) {
      const double* row = table + static_cast<int64_t>(a) * width;
      std::printf(" %2d", a + 1);
      for (int32_t l = 0; l <= L; ++l) {
        // The net charge keeps its sign; for l > 0 the length of the vector of 2l + 1 components
        // is printed instead.
        double size = row[0];
        if (l > 0) size = std::sqrt(vec_dot(row + l * l, row + l * l, 2 * l + 1));
        std::printf(" %12.8lf", size);
      }
      std::printf("\n");
      total += row[0];
    }
    std::printf(" q =%12.8lf\n", total);
    vec_print_matrix(table, Nr, -width, 0);
  }
  mem_release(label);
}

void prop_test_v_solver(const char* molecule, const char* fit_basis) {
  if (run_state.master && rec_exists(fit_basis) == 0)
    stop_with("task TEST_V: no fitting basis in this run (set fit= in $control)");
  Molecule* mol = mol_read(1, molecule);
  Basis* fit = bas_read(1, fit_basis, mol);
  // The solver runs on the master alone; the other nodes leave once the molecule and basis reads
  // are done.
  if (!run_state.master) {
    mem_release(mol);
    return;
  }
  const int32_t Nr = mol->natom, M = fit->nfunc;
  std::printf("\n Nr=%d N=%d\n", Nr, M);
  std::fflush(stdout);
  const int64_t mp = packed_size(M), rp = packed_size(Nr);
  double* V = mem_take<double>(mp + 4 * static_cast<int64_t>(M) + 3 * rp + 2 * static_cast<int64_t>(Nr) * Nr +
                               8 * static_cast<int64_t>(M) + 3 * Nr + 1);
  double* m = V + mp;
  double* W = m + 4 * static_cast<int64_t>(M);
  double* Winv = W + rp;
  double* U = Winv + rp;
  double* ew = U + static_cast<int64_t>(Nr) * Nr;
  double* x = ew + Nr;
  double* b = x + M;
  double* r = b + M;
  double* z = r + M;
  double* Ap = z + M;
  double* p_previous = Ap + M;
  double* Ap_previous = p_previous + M;
  double* rc = Ap_previous + M;
  double* zc = rc + Nr;
  // The integer list sits behind zc in the same block, whose size leaves room for it.
  int32_t* charged = reinterpret_cast<int32_t*>(zc + Nr);
  prop_fit_function_moments(m, fit);
  intd_fit_metric(V, fit, 0.0);
  int32_t count = 0;
  for (int32_t f = 0; f < M; ++f)
    if (std::fabs(m[f]) >= 0.001) {
      // Storing stops at Nr entries but counting goes on, so the list cannot overflow and the
      // message below shows the true number.
      if (count < Nr) charged[count] = f;
      ++count;
    }
  // From here on charged[a] is taken as the function of atom a, for each a below Nr. A smaller
  // count would leave entries unset, so the run ends before they are read.
  if (count != Nr) {
    char text[160];
    std::snprintf(text, sizeof text, "task TEST_V: %d fitting functions carry charge, but the molecule has %d atoms",
                  count, Nr);
    stop_with(text);
  }
  // W^-1 of the metric over the charged functions.
  for (int32_t a = 0; a < Nr; ++a)
    for (int32_t c = 0; c <= a; ++c) {
      const int64_t i = std::max(charged[a], charged[c]), j = std::min(charged[a], charged[c]);
      W[packed_size(a) + c] = V[packed_size(i) + j];
    }
  la_jacobi_eigen(W, U, ew, Nr, 0);
  vec_scale_rows_power(U, ew, Nr, Nr, 1);
  la_multiply_blocked(U, U, Winv, Nr, Nr, Nr, 1, -1, 0, 1.0, 0.0);

  vec_fill(x, 0.0, M);
  // The right-hand side is built from a known vector: b = V q with the nuclear charges q on the
  // charged functions. The solution of V x = -b is therefore x = -q, with zeros on all other
  // functions.
  for (int32_t a = 0; a < Nr; ++a) x[charged[a]] = mol->charge[a];
  packed_times_vector(b, V, x, M);
  vec_fill(x, 0.0, M);
  // With x = 0 the residual V x + b is b itself; the updates below keep r equal to V x + b without
  // forming the product again.
  vec_copy(r, b, M);
  double pAp_previous = 0.0;
  for (int32_t k = 0; k < M; ++k) {
    // Preconditioning: the charged functions get the inverse of their own block, the others keep
    // the residual as it is.
    vec_copy(z, r, M);
    for (int32_t a = 0; a < Nr; ++a) rc[a] = r[charged[a]];
    packed_times_vector(zc, Winv, rc, Nr);
    for (int32_t a = 0; a < Nr; ++a) z[charged[a]] = zc[a];
    // Takes out the part along the previous direction, so that z becomes conjugate to it under V.
    // The first iteration has no previous direction, and pAp_previous is still zero then.
    if (k > 0) vec_axpy(z, p_previous, -vec_dot(z, Ap_previous, M) / pAp_previous, M);
    packed_times_vector(Ap, V, z, M);
    const double pAp = vec_dot(z, Ap, M);
    // This step length makes the new residual orthogonal to z. For a single function with V = 2
    // and q = 3: b = r = 6, z = 3, Ap = 6, alpha = -18 / 18 = -1, so x = -3 and r = 0 after one
    // step.
    const double alpha = -vec_dot(z, r, M) / pAp;
    vec_axpy(x, z, alpha, M);
    vec_axpy(r, Ap, alpha, M);
    const double g = vec_max_abs(r, M);
    std::printf(" it=%3d: g=%16.12lf\n", k, g);
    std::fflush(stdout);
    if (g <= 1e-10) break;
    vec_copy(p_previous, z, M);
    vec_copy(Ap_previous, Ap, M);
    pAp_previous = pAp;
  }
  mem_release(mol);
}

}  // namespace kelvane
