// The four-component test SCF with spin-orbit terms.
#include "relativistic/kohn_sham/dirac_test_scf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "xc/functional.h"
#include "grid/grid_record.h"
#include "dft/kohn_sham/ks_xc.h"
#include "input/options.h"
#include "integrals/drivers/dirac_one_electron.h"
#include "integrals/drivers/fitted_coulomb.h"
#include "linalg/diis.h"
#include "linalg/eigen.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "linalg/solve.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "relativistic/kohn_sham/dirac_ks_support.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

// The slot index wraps at kHistory, so 24 passes fill the eight DIIS slots three times; pass 8
// overwrites what pass 0 stored in slot 0.
constexpr int32_t kPasses = 24, kHistory = 8;
constexpr double kThreshold = 1e-20;

// Matrices, spinors and DIIS histories live on the master; the other nodes hold empty vectors and
// only join the shared integral and grid calls.
bool master() { return run_state.master != 0; }

// Element (i, j) of a packed antisymmetric matrix (lower triangle stored).
inline double antisymmetric(const double* A, int32_t i, int32_t j) {
  // The diagonal is zero by antisymmetry, so its stored slot is not read.
  if (i == j) return 0.0;
  // Above the diagonal the mirrored element is read with its sign changed: (2, 0) is A[3], (0, 2)
  // is -A[3].
  return i > j ? A[dc_packed(i) + j] : -A[dc_packed(j) + i];
}

// y += a A x for a packed antisymmetric A of order n.
void antisymmetric_times(const double* A, const double* x, double* y, double a, int32_t n) {
  // Adds to y, so a caller that wants the bare product must clear y first. x and y must not
  // overlap, because x is still read after y has been written.
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < i; ++j) {
      // One stored element serves both (i, j) and (j, i), hence the opposite signs of the two
      // updates.
      const double v = a * A[dc_packed(i) + j];
      y[i] += v * x[j];
      y[j] -= v * x[i];
    }
}

// The test SCF's matrices on the master.
struct TestState {
  // N is the order of one spinor block, no the number of occupied spinors, and P the packed length
  // of one block of order N. c stays 0 away from the master, where nothing uses it.
  int32_t N = 0, no = 0;
  int64_t P = 0;
  double c = 0;
  std::vector<double> S, B, V;  // S0, S1 (2P); B (N^2, row small); V0..V4 (5P)
};

// The spin parts of the occupied spinors: 8 real matrices no x N (block k
// real and imaginary part), part q = 2 (k - 1) + (imaginary).
std::vector<std::vector<double>> spinor_parts(const std::vector<double>& C, int32_t N, int32_t no) {
  std::vector<std::vector<double>> parts(8, std::vector<double>(static_cast<size_t>(no) * N));
  for (int32_t i = 0; i < no; ++i)
    for (int32_t k = 0; k < 4; ++k)
      for (int32_t mu = 0; mu < N; ++mu) {
        // A spinor takes 4N complex numbers, stored as pairs. With N = 7, spinor 1, block 2 and mu
        // = 3 the complex index is 28 + 14 + 3 = 45, so doubles 90 and 91 go to parts 4 and 5 at
        // position 10.
        const double* z = C.data() + 2 * (static_cast<int64_t>(i) * 4 * N + k * N + mu);
        parts[2 * k][static_cast<size_t>(i) * N + mu] = z[0];
        parts[2 * k + 1][static_cast<size_t>(i) * N + mu] = z[1];
      }
  return parts;
}

// The five density blocks of the first no spinors.
std::vector<double> test_density(const TestState& t, const std::vector<double>& C) {
  // Relies on test_diagonalize having put the positive-energy solutions first: the leading t.no
  // spinors are taken as occupied, each with weight 1.
  const int32_t N = t.N;
  const auto p = spinor_parts(C, N, t.no);
  const auto& R1 = p[0];
  const auto& I1 = p[1];
  const auto& R2 = p[2];
  const auto& I2 = p[3];
  const auto& R3 = p[4];
  const auto& I3 = p[5];
  const auto& R4 = p[6];
  const auto& I4 = p[7];
  std::vector<double> D(static_cast<size_t>(5 * t.P), 0.0);
  for (int32_t i = 0; i < t.no; ++i) {
    const size_t o = static_cast<size_t>(i) * N;
    for (int32_t mu = 0; mu < N; ++mu)
      for (int32_t nu = 0; nu <= mu; ++nu) {
        const size_t a = o + mu, b = o + nu;
        const int64_t at = dc_packed(mu) + nu;
        // The two scalar blocks sum over both spins: parts 1 and 3 are the large component, 2 and
        // 4 the small one.
        D[at] += R1[a] * R1[b] + I1[a] * I1[b] + R3[a] * R3[b] + I3[a] * I3[b];
        D[t.P + at] += R2[a] * R2[b] + I2[a] * I2[b] + R4[a] * R4[b] + I4[a] * I4[b];
        // The three spin parts cancel term by term at mu = nu; skipping them keeps the diagonal
        // slots exactly zero, as the packed antisymmetric storage expects.
        if (nu == mu) continue;
        D[2 * t.P + at] += R2[a] * I2[b] - I2[a] * R2[b] - R4[a] * I4[b] + I4[a] * R4[b];
        D[3 * t.P + at] += R2[a] * I4[b] - I2[a] * R4[b] - I4[a] * R2[b] + R4[a] * I2[b];
        D[4 * t.P + at] += -R2[a] * R4[b] - I2[a] * I4[b] + R4[a] * R2[b] + I4[a] * I2[b];
      }
  }
  return D;
}

// The Fock matrix (five blocks), the metric and the coupling block from the
// potential coefficients "fa" (no density) or from the fitted density D.
void test_fock(TestState& t, const std::vector<double>* D, const FunctionalDescriptor& functional) {
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  Basis* fit = bas_read(1, "Basis2", mol);
  const int32_t N = t.N, m = fit->nfunc;
  const int64_t P = t.P;
  std::vector<double> f(static_cast<size_t>(m), 0.0);
  // The pointer, not its content, picks the branch. dc_test_scf passes &D on every node, even
  // where the vector is empty, so that all nodes make the same sequence of shared calls.
  if (D == nullptr) {
    if (master()) scf_read_doubles("fa", 0, f.data(), m);
  } else {
    std::vector<double> gamma(static_cast<size_t>(m), 0.0), d(static_cast<size_t>(m), 0.0), factor, atomic, w;
    // gamma receives the projections of the density on the m fitting functions; the solve with the
    // metric factor below turns them into fit coefficients d.
    intd_fit_project_density_dirac(master() ? D->data() : nullptr, master() ? gamma.data() : nullptr, basis, fit, 1,
                                   5, kThreshold);
    Grid* grid = grid_read(1, "Grid");
    std::vector<double> v;
    if (master()) {
      factor = dc_read("invA", 0, dc_packed(m));
      la_ldlt_solve(factor.data(), d.data(), gamma.data(), m, 1);
      // From here d describes half the density, the share of one spin. The same array is handed
      // over for both spins, so the functional sees an unpolarised density.
      vec_scale(d.data(), 0.5, m);
      atomic = dc_read("atomic_d", 0, m);
      w = dc_read("grid_W", 0, grid->npoints[0]);
      // Room for two potential vectors of length m, one per spin, the second starting at v + m.
      v.assign(static_cast<size_t>(2 * m), 0.0);
    }
    const double* half = master() ? d.data() : nullptr;
    double ex = 0, ec = 0;
    ks_xc_energy_potential(mol, fit, grid, master() ? w.data() : nullptr, half, half, master() ? v.data() : nullptr,
                           master() ? v.data() + m : nullptr, &ex, &ec, functional, 1, 1);
    if (master()) {
      // Only the first m entries of v are used: both spins entered with the same density, so one
      // potential stands for both.
      la_ldlt_solve(factor.data(), f.data(), v.data(), m, 1);
      // The factor 2 undoes the halving and adds the Coulomb part of the full density: a fit
      // coefficient 0.6 was scaled to 0.3 and enters f as 0.6 again. f now holds Coulomb and
      // exchange-correlation together, which is why one fitted-potential call below covers both.
      vec_axpy(f.data(), d.data(), 2.0, m);
    }
  }
  std::vector<double> S(static_cast<size_t>(2 * P), 0.0), K(static_cast<size_t>(N) * N, 0.0),
      V(static_cast<size_t>(5 * P), 0.0), J(static_cast<size_t>(5 * P), 0.0);
  // The one-electron integrals and the fitted potential are called on every node; only the results
  // on the master are kept.
  intd_overlap_dirac(S.data(), basis, 2, kThreshold);
  intd_kinetic_dirac(K.data(), basis, 2, kThreshold);
  intd_nuclear_attraction_dirac(V.data(), basis, mol, 5, kThreshold);
  intd_coulomb_from_fit_dirac(master() ? J.data() : nullptr, master() ? f.data() : nullptr, basis, fit, 1, 5,
                              kThreshold);
  if (master()) {
    t.S = S;
    t.B.assign(K.size(), 0.0);
    // K has the large function as its row; B is its transpose, so that B times a large vector
    // gives a small one, the form that test_diagonalize and test_residual use.
    for (int32_t l = 0; l < N; ++l)
      for (int32_t s = 0; s < N; ++s) t.B[static_cast<size_t>(s) * N + l] = K[static_cast<size_t>(l) * N + s];
    // V becomes nuclear attraction plus fitted potential in all five blocks. The -2 c^2 shift of
    // the small component is not in it; test_residual adds that itself.
    vec_axpy(V.data(), J.data(), 1.0, 5 * P);
    t.V = V;
  }
  mem_release(mol);
}

// Canonical orthogonalisation of a packed metric: rows of X, X S X^T = 1.
std::vector<double> canonical_transform(const double* S, int32_t N) {
  // The eigensolver works on a copy, since the caller's metric is needed again for the residual.
  std::vector<double> A(S, S + dc_packed(N)), X(static_cast<size_t>(N) * N), e(N);
  la_eigen_symmetric(A.data(), X.data(), e.data(), N);
  for (int32_t i = 0; i < N; ++i) {
    // Written as a negated comparison so that a NaN eigenvalue stops the run as well as a zero or
    // negative one.
    if (!(e[i] > 0))
      run_fatal_stop_printf("\n four-component test SCF: a metric block is not positive definite\n");
    // Eigenvectors are rows of X; an eigenvalue 4 scales its row by 0.5, which makes the
    // transformed metric 1.
    vec_scale(X.data() + static_cast<size_t>(i) * N, 1.0 / std::sqrt(e[i]), N);
  }
  return X;
}

// Master: the positive-energy-first spinors (4N x 4N complex) and energies.
void test_diagonalize(const TestState& t, std::vector<double>& C, std::vector<double>& energies) {
  // Works in two steps: the spin-free Dirac problem of order 2N is solved first, then the
  // spin-orbit terms are diagonalised in the basis of its solutions, doubled for spin. The result
  // is transformed back to the basis functions at the end.
  const int32_t N = t.N, N2 = 2 * N, N4 = 4 * N;
  const int64_t P = t.P;
  // Large and small components have different metrics, S0 and S1, and so need separate transforms.
  const std::vector<double> X0 = canonical_transform(t.S.data(), N), X1 = canonical_transform(t.S.data() + P, N);
  auto transposed = [N](const std::vector<double>& A) {
    std::vector<double> T(A.size());
    for (int32_t i = 0; i < N; ++i)
      for (int32_t j = 0; j < N; ++j) T[static_cast<size_t>(j) * N + i] = A[static_cast<size_t>(i) * N + j];
    return T;
  };
  const std::vector<double> X0t = transposed(X0), X1t = transposed(X1);
  const std::vector<double> F00 = dc_multiply(dc_multiply(X0, dc_unpack(t.V.data(), N), N, N, N), X0t, N, N, N);
  const std::vector<double> F11 = dc_multiply(dc_multiply(X1, dc_unpack(t.V.data() + P, N), N, N, N), X1t, N, N, N);
  const std::vector<double> F10 = dc_multiply(dc_multiply(X1, t.B, N, N, N), X0t, N, N, N);
  std::vector<double> W, e;
  dc_dirac_solutions(F00, F11, F10, t.c, N, W, e);
  // Positive-energy solutions first; rows of P: (X0^T v_L, X1^T v_S).
  std::vector<double> Pm(static_cast<size_t>(N2) * N2), es(N2);
  for (int32_t k = 0; k < N2; ++k) {
    // The upper half of the solutions moves to the front. With N = 7, k = 0 to 6 take solutions 7
    // to 13, and k = 7 to 13 take 0 to 6.
    const int32_t from = k < N ? N + k : k - N;
    es[k] = e[from];
    const double* v = W.data() + static_cast<size_t>(from) * N2;
    double* p = Pm.data() + static_cast<size_t>(k) * N2;
    vec_matrix_vector(X0.data(), v, p, N, N, 1, 1.0, 0.0);
    vec_matrix_vector(X1.data(), v + N, p + N, N, N, 1, 1.0, 0.0);
  }
  // A'_k = P_S V_k P_S^T for the three spin blocks.
  std::vector<double> A(static_cast<size_t>(3 * dc_packed(N2)), 0.0), y(N);
  for (int32_t q = 0; q < 3; ++q) {
    const double* Vk = t.V.data() + (2 + q) * P;
    double* out = A.data() + q * dc_packed(N2);
    for (int32_t l = 0; l < N2; ++l) {
      // antisymmetric_times accumulates, so y is cleared for each solution l.
      vec_fill(y.data(), 0.0, N);
      // The offset N selects the small component of the solution, the only one on which the
      // spin-orbit terms act.
      antisymmetric_times(Vk, Pm.data() + static_cast<size_t>(l) * N2 + N, y.data(), 1.0, N);
      // Only j > l is formed; the diagonal slots keep the zeros from the allocation.
      for (int32_t j = l + 1; j < N2; ++j)
        out[dc_packed(j) + l] = vec_dot(Pm.data() + static_cast<size_t>(j) * N2 + N, y.data(), N);
    }
  }
  const int64_t P4 = dc_packed(N4);
  std::vector<double> H(static_cast<size_t>(2 * P4)), Z(static_cast<size_t>(2) * N4 * N4), eig(N4);
  dc_spin_orbit_matrix(H.data(), es.data(), A.data(), A.data() + dc_packed(N2), A.data() + 2 * dc_packed(N2), N2);
  la_jacobi_eigen_hermitian(H.data(), Z.data(), eig.data(), N4, 0);
  energies.assign(N4, 0.0);
  C.assign(static_cast<size_t>(2) * N4 * N4, 0.0);
  for (int32_t s = 0; s < N4; ++s) {
    // The same exchange of halves as for the spin-free solutions, now at order 4N: with N = 7,
    // spinor 0 is eigenvector 14 and spinor 14 is eigenvector 0.
    const int32_t from = s < N2 ? N2 + s : s - N2;
    energies[s] = eig[from];
    const double* z = Z.data() + 2 * static_cast<size_t>(from) * N4;
    double* out = C.data() + 2 * static_cast<size_t>(s) * N4;
    for (int32_t spin = 0; spin < 2; ++spin)
      for (int32_t k = 0; k < N2; ++k) {
        const double re = z[2 * (spin * N2 + k)], im = z[2 * (spin * N2 + k) + 1];
        const double* p = Pm.data() + static_cast<size_t>(k) * N2;
        // A row of Pm holds large and small parts side by side, so one run over 2N elements fills
        // two neighbouring spinor blocks. For spin 1 and N = 7 it starts at complex element 14,
        // the third block.
        double* block = out + 2 * static_cast<size_t>(2 * spin * N);  // large, then small of this spin
        for (int32_t mu = 0; mu < N2; ++mu) {
          block[2 * mu] += re * p[mu];
          block[2 * mu + 1] += im * p[mu];
        }
      }
  }
  std::printf("e:\n");
  // Prints just the first 2N energies, the positive-energy half.
  vec_print_matrix(energies.data(), N2, 1, 0);
}

// The residual of the occupied spinors (28 N^2 + 8 P doubles); returns its
// norm.
std::vector<double> test_residual(const TestState& t, const std::vector<double>& C) {
  // Applies the Fock operator to the occupied spinors and forms commutator-like blocks from
  // spinors and products. The result is the list of elements; dc_test_scf takes the norm and the
  // DIIS products from it.
  const int32_t N = t.N, no = t.no;
  const int64_t P = t.P;
  auto A = spinor_parts(C, N, no);
  std::vector<std::vector<double>> FC(8, std::vector<double>(static_cast<size_t>(no) * N, 0.0));
  std::vector<double> V1(t.V.begin() + P, t.V.begin() + 2 * P);
  // Completes the small-small block with -2 c^2 S1, on a copy, so that t.V keeps the form that is
  // stored in the DIIS history.
  vec_axpy(V1.data(), t.S.data() + P, -2 * t.c * t.c, P);
  const std::vector<double> V0(t.V.begin(), t.V.begin() + P);
  const double* V2 = t.V.data() + 2 * P;
  const double* V3 = t.V.data() + 3 * P;
  const double* V4 = t.V.data() + 4 * P;
  enum { r1, i1, r2, i2, r3, i3, r4, i4 };
  for (int32_t i = 0; i < no; ++i) {
    auto x = [&](int q) { return A[q].data() + static_cast<size_t>(i) * N; };
    auto y = [&](int q) { return FC[q].data() + static_cast<size_t>(i) * N; };
    // These products overwrite y (last factor 0), while all later ones add to it, so they have to
    // come first.
    for (int q : {r1, i1, r3, i3}) vec_matrix_vector(V0.data(), x(q), y(q), N, N, 0, 1.0, 0.0);
    for (int q : {r2, i2, r4, i4}) vec_matrix_vector(V1.data(), x(q), y(q), N, N, 0, 1.0, 0.0);
    // Multiplying by -i mixes the parts: -i V (r + i s) = V s - i V r. The real part therefore
    // feeds the imaginary result with a minus sign and the imaginary part feeds the real one with
    // a plus; spin down has both signs reversed for V2.
    antisymmetric_times(V2, x(r2), y(i2), -1.0, N);
    antisymmetric_times(V2, x(i2), y(r2), 1.0, N);
    antisymmetric_times(V2, x(r4), y(i4), 1.0, N);
    antisymmetric_times(V2, x(i4), y(r4), -1.0, N);
    // V3 couples the two spins with the same factor -i in both directions.
    antisymmetric_times(V3, x(r2), y(i4), -1.0, N);
    antisymmetric_times(V3, x(i2), y(r4), 1.0, N);
    antisymmetric_times(V3, x(r4), y(i2), -1.0, N);
    antisymmetric_times(V3, x(i4), y(r2), 1.0, N);
    // V4 couples the spins with a real factor, +1 from up to down and -1 from down to up, so real
    // stays with real and imaginary with imaginary.
    antisymmetric_times(V4, x(r2), y(r4), 1.0, N);
    antisymmetric_times(V4, x(i2), y(i4), 1.0, N);
    antisymmetric_times(V4, x(r4), y(r2), -1.0, N);
    antisymmetric_times(V4, x(i4), y(i2), -1.0, N);
    const int pairs[4][2] = {{r2, r1}, {i2, i1}, {r4, r3}, {i4, i3}};  // small, large of one spin and kind
    for (const auto& pr : pairs) {
      // B is real and independent of spin: small gains B times large, large gains B^T times small,
      // within one spin and one kind of part.
      vec_matrix_vector(t.B.data(), x(pr[1]), y(pr[0]), N, N, -1, 1.0, 1.0);
      vec_matrix_vector(t.B.data(), x(pr[0]), y(pr[1]), N, N, 1, 1.0, 1.0);
    }
  }
  // S^(1/2) on the parts, S^(-1/2) on F C (metric S0 for blocks 1 and 3).
  std::vector<double> half[2], inverse[2];
  for (int32_t k = 0; k < 2; ++k) {
    std::vector<double> X(t.S.begin() + k * P, t.S.begin() + (k + 1) * P);
    inverse[k] = X;
    double lowest = 0;
    if (!dc_inverse_square_root_local(inverse[k].data(), N, &lowest))
      run_fatal_stop_printf("\n four-component test SCF: a metric block is not positive definite\n");
    inverse[k] = dc_unpack(inverse[k].data(), N);
    // S^(1/2) is obtained as S times S^(-1/2), which is why X keeps the metric while inverse[k] is
    // overwritten.
    half[k] = dc_multiply(dc_unpack(X.data(), N), inverse[k], N, N, N);
  }
  std::vector<double> tmp(N);
  for (int q = 0; q < 8; ++q) {
    const int k = (q / 2) % 2;  // blocks 1, 3: large (0); 2, 4: small (1)
    for (int32_t i = 0; i < no; ++i) {
      double* a = A[q].data() + static_cast<size_t>(i) * N;
      double* g = FC[q].data() + static_cast<size_t>(i) * N;
      // The product goes through tmp because the vector is both input and destination.
      vec_matrix_vector(half[k].data(), a, tmp.data(), N, N, -1, 1.0, 0.0);
      vec_copy(a, tmp.data(), N);
      vec_matrix_vector(inverse[k].data(), g, tmp.data(), N, N, -1, 1.0, 0.0);
      vec_copy(g, tmp.data(), N);
    }
  }
  // Each unordered pair of the eight parts occurs once: 8 equal pairs give packed triangles and 28
  // mixed pairs full N x N blocks. For N = 7 that is 28 * 49 + 8 * 28 = 1596 elements, matching
  // rsize in dc_test_scf.
  const int order[36][2] = {{r1, r1}, {r1, i1}, {i1, i1}, {r1, r2}, {r1, i2}, {i1, r2}, {i1, i2}, {r2, r2}, {r2, i2},
                            {i2, i2}, {r3, r3}, {r3, i3}, {i3, i3}, {r3, r4}, {r3, i4}, {i3, r4}, {i3, i4}, {r4, r4},
                            {r4, i4}, {i4, i4}, {r1, r3}, {r1, i3}, {i1, r3}, {i1, i3}, {r1, r4}, {r1, i4}, {i1, r4},
                            {i1, i4}, {r2, r3}, {r2, i3}, {i2, r3}, {i2, i3}, {r2, r4}, {r2, i4}, {i2, r4}, {i2, i4}};
  std::vector<double> R;
  R.reserve(static_cast<size_t>(28) * N * N + 8 * P);
  std::vector<double> block(static_cast<size_t>(N) * N);
  for (const auto& pr : order) {
    const int a = pr[0], b = pr[1];
    std::fill(block.begin(), block.end(), 0.0);
    for (int32_t i = 0; i < no; ++i) {
      const double* xa = A[a].data() + static_cast<size_t>(i) * N;
      const double* xb = A[b].data() + static_cast<size_t>(i) * N;
      const double* fa = FC[a].data() + static_cast<size_t>(i) * N;
      const double* fb = FC[b].data() + static_cast<size_t>(i) * N;
      // For an exact solution S^(-1/2) F C = e S^(1/2) C, so the difference cancels. With e =
      // -0.5, xa = 0.2 and xb = 0.4: 0.2 * (-0.2) - (-0.1) * 0.4 = 0. Without the two metric
      // factors it would not vanish at convergence.
      for (int32_t mu = 0; mu < N; ++mu)
        for (int32_t nu = 0; nu < N; ++nu) block[static_cast<size_t>(mu) * N + nu] += xa[mu] * fb[nu] - fa[mu] * xb[nu];
    }
    // A part paired with itself gives an antisymmetric block, so the lower triangle with a zero
    // diagonal carries all of it.
    if (a == b) {
      for (int32_t mu = 0; mu < N; ++mu)
        for (int32_t nu = 0; nu <= mu; ++nu) R.push_back(nu == mu ? 0.0 : block[static_cast<size_t>(mu) * N + nu]);
    } else {
      for (int32_t nu = 0; nu < N; ++nu)
        for (int32_t mu = 0; mu < N; ++mu) R.push_back(block[static_cast<size_t>(mu) * N + nu]);
    }
  }
  return R;
}

}  // namespace

void dc_spin_orbit_matrix(double* out, const double* e, const double* A2, const double* A3, const double* A4,
                          int32_t M) {
  const int32_t M2 = 2 * M;
  // The clearing also supplies the zeros on the diagonal of the off-diagonal spin block, which no
  // put call writes.
  vec_fill(out, 0.0, 2 * dc_packed(M2));
  auto put = [out](int32_t i, int32_t j, double re, double im) {
    out[2 * (dc_packed(i) + j)] = re;
    out[2 * (dc_packed(i) + j) + 1] = im;
  };
  // Stored as the Hermitian solvers read a lower triangle: the element at
  // (I, J) is the conjugate of the matrix element (I, J).
  for (int32_t j = 0; j < M; ++j) {
    put(j, j, e[j], 0.0);
    put(M + j, M + j, e[j], 0.0);
    for (int32_t l = 0; l < j; ++l) {
      put(j, l, 0.0, antisymmetric(A2, j, l));
      put(M + j, M + l, 0.0, -antisymmetric(A2, j, l));
    }
    // Here l runs on both sides of j, since this block is stored in full. With M = 2, j = 0 and l
    // = 1 the element (2, 1) gets -A4[1] as its real part.
    for (int32_t l = 0; l < M; ++l)
      if (l != j) put(M + j, l, antisymmetric(A4, j, l), antisymmetric(A3, j, l));
  }
}

void dc_test_scf(const ScfData& data) {
  TestState t;
  t.N = data.nbasis;
  // One electron per spinor, so alpha and beta counts simply add: 5 + 5 gives 10 occupied spinors.
  t.no = data.na + data.nb;
  t.P = dc_packed(t.N);
  FunctionalDescriptor functional{};
  if (master()) {
    t.c = dc_read_double("a137");
    rec_read("functional", 0, &functional, sizeof functional);
  }
  // The functional is read on the master, but every node passes it to the exchange-correlation
  // call.
  msg_transfer(&functional, sizeof functional, 0, 0, 'b');
  const int64_t rsize = static_cast<int64_t>(28) * t.N * t.N + 8 * t.P;
  // The null density selects the stored potential "fa", which provides the starting spinors for
  // the first pass.
  test_fock(t, nullptr, functional);
  std::vector<double> C, e, Fhistory, Rhistory;
  if (master()) {
    test_diagonalize(t, C, e);
    Fhistory.assign(static_cast<size_t>(kHistory * 5 * t.P), 0.0);
    Rhistory.assign(static_cast<size_t>(kHistory * rsize), 0.0);
  }
  int32_t h = 0;
  // The number of passes is fixed and there is no early exit, so all nodes stay in step without
  // exchanging a convergence flag.
  for (int32_t pass = 0, s = 0; pass < kPasses; ++pass, s = (s + 1) % kHistory) {
    std::vector<double> D;
    if (master()) {
      std::printf("I=%d\n", s);
      D = test_density(t, C);
    }
    test_fock(t, &D, functional);
    // The other nodes leave the pass only after test_fock, whose shared calls need them.
    if (!master()) continue;
    // The Fock blocks must be saved here, before the extrapolation below overwrites t.V.
    vec_copy(Fhistory.data() + s * 5 * t.P, t.V.data(), 5 * t.P);
    // C still holds the spinors from which this Fock matrix was built; after the next
    // diagonalisation the pair would no longer belong together.
    const std::vector<double> R = test_residual(t, C);
    vec_copy(Rhistory.data() + s * rsize, R.data(), rsize);
    std::printf("r(diis)=%15.10lf\n", std::sqrt(vec_dot(R.data(), R.data(), rsize)));
    h = std::min(h + 1, kHistory);
    std::vector<double> A(static_cast<size_t>(dc_packed(h))), w(h);
    // Rows and weights follow slot numbers, not age. After the wrap the slots are out of time
    // order, which is harmless because Fhistory uses the same numbering.
    for (int32_t i = 0; i < h; ++i)
      for (int32_t j = 0; j <= i; ++j)
        A[dc_packed(i) + j] = vec_dot(Rhistory.data() + i * rsize, Rhistory.data() + j * rsize, rsize);
    la_diis_coefficients(A.data(), w.data(), h);
    std::puts("A:");
    vec_print_matrix(A.data(), h, 0, 0);
    std::puts("w:");
    vec_print_matrix(w.data(), 1, -h, 0);
    // Only V is extrapolated; S and B hold one-electron integrals that do not depend on the
    // density.
    vec_fill(t.V.data(), 0.0, 5 * t.P);
    for (int32_t j = 0; j < h; ++j) vec_axpy(t.V.data(), Fhistory.data() + j * 5 * t.P, w[j], 5 * t.P);
    test_diagonalize(t, C, e);
  }
  if (master()) {
    // These are the spinors of the last extrapolated Fock matrix. For N = 7, C has 2 * 28 * 28 =
    // 1568 doubles and e has 28.
    scf_write_doubles("test.C", 0, C.data(), static_cast<int64_t>(C.size()));
    scf_write_doubles("test.e", 0, e.data(), static_cast<int64_t>(e.size()));
  }
}

}  // namespace kelvane
