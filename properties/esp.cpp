// Electrostatic potential at points, point charges and the charges fitted to
// a sampled potential.
#include "properties/esp.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "integrals/angular/solid_harmonics.h"
#include "integrals/drivers/potential_properties.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "molecule/output.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Evaluates the electrostatic potential of a molecule at given points, adds external point charges
// to a Hamiltonian, and fits atomic charges or solid harmonics to sampled values. The steps
// exchange data through named records: the potential routine stores n potentials followed by n
// gradient rows, which is the layout the charge fit reads back. Potentials are accumulated with
// the sign felt by a negative unit charge, so they change sign before they are stored or enter an
// energy. In the routines that run on all nodes the arrays live on the master, and the others pass
// null. Both fits diagonalise their normal equations and drop directions with negligible
// eigenvalues.
constexpr const char* kTimer = "electrostatic potential";

// Starts the timer and, when there are points, reads the molecule and the
// basis on all nodes; without points the timer is stopped again and false
// returned.
bool begin(int32_t n, const char* molecule, const char* basis, Molecule** mol, Basis** bas) {
  tim_section(kTimer, '0');
  tim_section(kTimer, '-');
  if (run_state.master) std::printf("\n Electrostatic Potential: N=%d\n", n);
  // The timer is closed here because callers return at once on false and never reach end().
  if (n < 1) {
    tim_section(kTimer, '+');
    tim_section(kTimer, 'r');
    return false;
  }
  *mol = mol_read(1, molecule);
  *bas = bas_read(1, basis, *mol);
  return true;
}

// Pairs only with a begin() that returned true; after false the timer is already stopped and the
// pointers were never set.
void end(Molecule* mol, Basis* bas) {
  mem_release(bas);
  mem_release(mol);
  tim_section(kTimer, '+');
  tim_section(kTimer, 'r');
}

// The count is in doubles while rec_read takes bytes, hence the factor 8. A count of 0 gives an
// empty vector and leaves the record unread. The count must not be negative, as it is converted to
// an unsigned size; callers clamp or reject such n first.
std::vector<double> read_vector(const char* name, int64_t count) {
  std::vector<double> v(static_cast<size_t>(count));
  if (count > 0) rec_read(name, 0, v.data(), 8 * count);
  return v;
}

}  // namespace

// Adds to the blocks rather than setting them, so the caller must zero them or pass terms to be
// summed. Each block holds the sum of -Z/r, then for order 1 its gradient with respect to the
// point, then for order 2 its second derivatives. Orders above 2 fill nothing further.
void prop_nuclear_potential_at_points(double* blocks, const double* points, const double* atoms,
                                      const double* charges, int32_t order, int32_t n, int32_t natoms) {
  const int64_t length = intd_field_values(order);
  for (int32_t i = 0; i < n; ++i) {
    double* b = blocks + length * i;
    const double* P = points + 3 * static_cast<int64_t>(i);
    for (int32_t A = 0; A < natoms; ++A) {
      const double dx = P[0] - atoms[3 * A], dy = P[1] - atoms[3 * A + 1], dz = P[2] - atoms[3 * A + 2];
      const double r2 = dx * dx + dy * dy + dz * dz;
      // An atom exactly at the point is left out of all its values, which avoids dividing by zero;
      // the other atoms still count.
      if (r2 == 0.0) continue;
      const double Z = charges[A], r = std::sqrt(r2);
      b[0] -= Z / r;
      if (order < 1) continue;
      const double t = Z / (r2 * r);
      b[1] += dx * t;
      b[2] += dy * t;
      b[3] += dz * t;
      if (order < 2) continue;
      const double u = t / r2;
      // The second derivatives come in the order xx, yy, zz, xy, xz, yz. For Z = 1 at the origin
      // and the point (2, 0, 0), r2 = 4, t = 1/8 and u = 1/32, so the block gets -0.5, then the
      // gradient 0.25, 0, 0, then -0.25, 0.125, 0.125 and zeros. The three diagonal terms cancel
      // in the sum, as they must away from the charge.
      b[4] -= (2 * dx * dx - dy * dy - dz * dz) * u;
      b[5] -= (2 * dy * dy - dz * dz - dx * dx) * u;
      b[6] -= (2 * dz * dz - dx * dx - dy * dy) * u;
      b[7] -= 3 * dx * dy * u;
      b[8] -= 3 * dx * dz * u;
      b[9] -= 3 * dy * dz * u;
    }
  }
}

// Must be entered by all nodes, since the reads in begin() and the integrals are shared work. The
// output record is written by the master alone, and for n < 1 it is not written at all.
void prop_electrostatic_potential(const char* molecule, const char* basis, const char* density, const char* points,
                                  const char* output, int32_t n, int32_t order, int32_t relativistic,
                                  double threshold) {
  Molecule* mol = nullptr;
  Basis* bas = nullptr;
  if (!begin(n, molecule, basis, &mol, &bas)) return;
  // Orders above 1 are treated as 1: potentials with gradients are the most this routine delivers.
  const int32_t k = order < 1 ? 0 : 1, d = intd_field_values(k);
  const int64_t N = bas->nfunc;
  std::vector<double> D, r, blocks;
  if (run_state.master) {
    D = read_vector(density, N * (N + 1) / 2);
    r = read_vector(points, 3 * static_cast<int64_t>(n));
    blocks.assign(static_cast<size_t>(n) * d, 0.0);
    // The nuclear part goes into the zeroed blocks first, and the same array is then handed to the
    // density integrals, so both parts share one sign and one layout.
    prop_nuclear_potential_at_points(blocks.data(), r.data(), mol->xyz, mol->charge, k, n, mol->natom);
  }
  intd_density_field_at_points(run_state.master ? blocks.data() : nullptr, run_state.master ? r.data() : nullptr,
                               run_state.master ? D.data() : nullptr, bas, k, n, relativistic != 0 ? 1 : 0,
                               threshold);
  if (run_state.master) {
    // Blocks of d values per point become the potentials, then the gradients
    // as rows of three.
    std::vector<double> out(static_cast<size_t>(n) * d);
    // Negation gives the potential as a positive unit charge sees it. With n = 2 and d = 4, point
    // 1 puts its potential in out[1] and its gradient in out[5] to out[7], behind the two
    // potentials and the gradient of point 0.
    for (int32_t i = 0; i < n; ++i) {
      out[i] = -blocks[static_cast<size_t>(i) * d];
      for (int32_t c = 1; c < d; ++c) out[n + 3 * static_cast<size_t>(i) + c - 1] = -blocks[static_cast<size_t>(i) * d + c];
    }
    rec_write(output, 0, out.data(), 8 * static_cast<int64_t>(out.size()));
  }
  end(mol, bas);
}

// The charges enter in two places: the one-electron matrix, which is rewritten under the same
// record name, and the energy constant. Calling it twice with the same charges therefore counts
// them twice. For n < 1 both stay unchanged.
void prop_add_point_charges(const char* molecule, const char* basis, const char* hamiltonian, const char* points,
                            const char* charges, double* energy_constant, int32_t n, int32_t relativistic,
                            double threshold) {
  Molecule* mol = nullptr;
  Basis* bas = nullptr;
  if (!begin(n, molecule, basis, &mol, &bas)) return;
  const int64_t N = bas->nfunc;
  std::vector<double> H, r, q;
  if (run_state.master) {
    H = read_vector(hamiltonian, N * (N + 1) / 2);
    r = read_vector(points, 3 * static_cast<int64_t>(n));
    q = read_vector(charges, n);
    std::vector<double> t(static_cast<size_t>(n), 0.0);
    prop_nuclear_potential_at_points(t.data(), r.data(), mol->xyz, mol->charge, 0, n, mol->natom);
    double tq = 0.0;
    // t holds the sum of -Z/r at each charge, so subtracting the sum of t q adds the repulsion q Z
    // / r. With Z = 1, q = 0.5 and r = 2, t = -0.5 and the constant grows by 0.25. Only the
    // master's constant changes, and interactions among the point charges themselves are not
    // included.
    for (int32_t i = 0; i < n; ++i) tq += t[i] * q[i];
    *energy_constant -= tq;
  }
  intd_point_charge_attraction(run_state.master ? H.data() : nullptr, run_state.master ? q.data() : nullptr,
                               run_state.master ? r.data() : nullptr, bas, n, relativistic != 0 ? 1 : 0, threshold);
  if (run_state.master) rec_write(hamiltonian, 0, H.data(), 8 * static_cast<int64_t>(H.size()));
  end(mol, bas);
}

// There is no test for the master here, so the caller chooses the node that prints. The points
// record holds 3n coordinates followed by n weights; a null matrix name leaves out the U section.
void prop_write_esp_block(const char* points, const char* values, const char* matrix, int32_t n) {
  if (n < 0) n = 0;
  const std::vector<double> rw = read_vector(points, 4 * static_cast<int64_t>(n));
  const std::vector<double> v = read_vector(values, n);
  std::printf("\nesp>$esp\n");
  std::printf("esp> N=%d\n", n);
  std::printf("esp> r=\n");
  for (int32_t i = 0; i < n; ++i) std::printf("esp> %16.9e %16.9e %16.9e\n", rw[3 * i], rw[3 * i + 1], rw[3 * i + 2]);
  std::printf("esp> w=\n");
  for (int32_t i = 0; i < n; ++i) std::printf("esp> %16.9e\n", rw[3 * static_cast<size_t>(n) + i]);
  std::printf("esp> v=\n");
  for (int32_t i = 0; i < n; ++i) std::printf("esp> %16.9e\n", v[i]);
  if (matrix != nullptr) {
    const std::vector<double> U = read_vector(matrix, static_cast<int64_t>(n) * (n + 1) / 2);
    std::printf("esp> U=\n");
    for (int64_t i = 0; i < n; ++i) {
      std::printf("esp>");
      // U is a packed lower triangle in which row i starts at i(i+1)/2; row 2 is elements 3, 4 and
      // 5.
      for (int64_t j = 0; j <= i; ++j) std::printf(" %16.9e", U[i * (i + 1) / 2 + j]);
      std::printf("\n");
    }
  }
  std::printf("esp>$end\n");
  std::fflush(stdout);
}

// Applies Gauss's law to a closed surface given by points, outward unit normals and area weights.
// The field is minus the gradient of the potential, hence the minus sign. For a unit charge inside
// a sphere of radius 1, gradient times normal is -1 everywhere and the weights add up to 4 pi, so
// the result is 1.
double prop_gauss_law_charge(const double* gradients, const double* normals, const double* weights, int32_t n) {
  double flux = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    const double* g = normals + 3 * static_cast<int64_t>(i);
    const double* e = gradients + 3 * static_cast<int64_t>(i);
    flux += weights[i] * (g[0] * e[0] + g[1] * e[1] + g[2] * e[2]);
  }
  return -flux / 12.566370614359172;
}

// Minimises the weighted sum of squares of values minus sum_j q_j / r_j, with no constraint on the
// total charge. Returns the number of eigenvector directions kept, 0 when the fit is skipped. The
// values must be potentials in the positive-charge sign, and no point may lie on an atom, where
// 1/r is infinite.
int32_t prop_fit_charges_least_squares(double* residual, const double* values, const double* points,
                                       const double* weights, const double* atoms, double* charges, int32_t n,
                                       int32_t natoms) {
  const int32_t N = natoms < 0 ? 0 : natoms;
  const int64_t m = n < 0 ? 0 : n;
  // Cleared before anything else, so a skipped fit returns zero charges and residuals equal to the
  // input values.
  for (int32_t j = 0; j < N; ++j) charges[j] = 0.0;
  // A (atom rows, point columns) and the normal equations M q = c.
  std::vector<double> A(static_cast<size_t>(N) * m), c(N, 0.0), M(static_cast<size_t>(N) * (N + 1) / 2, 0.0);
  for (int32_t j = 0; j < N; ++j) {
    double* a = A.data() + j * m;
    const double X = atoms[3 * j], Y = atoms[3 * j + 1], Z = atoms[3 * j + 2];
    for (int64_t k = 0; k < m; ++k) {
      const double dx = points[3 * k] - X, dy = points[3 * k + 1] - Y, dz = points[3 * k + 2] - Z;
      a[k] = 1.0 / std::sqrt(dx * dx + dy * dy + dz * dz);
    }
  }
  for (int32_t j = 0; j < N; ++j) {
    const double* aj = A.data() + j * m;
    double s = 0.0;
    for (int64_t k = 0; k < m; ++k) s += weights[k] * aj[k] * values[k];
    c[j] = s;
    // Only l <= j is formed, because the matrix is symmetric and is passed on in packed form.
    for (int32_t l = 0; l <= j; ++l) {
      const double* al = A.data() + l * m;
      double t = 0.0;
      for (int64_t k = 0; k < m; ++k) t += weights[k] * aj[k] * al[k];
      M[static_cast<size_t>(j) * (j + 1) / 2 + l] = t;
    }
  }
  int32_t used = 0;
  if (m < 1 || N < 1) {
    std::printf("\n charge fit skipped: %s\n", m < 1 ? "there are no points" : "there are no atoms");
  } else {
    std::vector<double> U(static_cast<size_t>(N) * N), e(N), d(N), f(N, 0.0);
    la_jacobi_eigen(M.data(), U.data(), e.data(), N, 0);
    double largest = 0.0;
    for (int32_t i = 0; i < N; ++i) largest = std::fmax(largest, std::fabs(e[i]));
    // Written as a negated comparison so that NaN also ends here, as do weights that are all zero.
    if (!(largest > 0.0)) {
      std::printf("\n charge fit skipped: the weighted points determine no charge\n");
    } else {
      // Eigenvector i is row i of U. Directions the points do not resolve
      // (eigenvalues below 1e-10 of the largest) are left out.
      for (int32_t i = 0; i < N; ++i) {
        const double* u = U.data() + static_cast<size_t>(i) * N;
        double s = 0.0;
        for (int32_t j = 0; j < N; ++j) s += u[j] * c[j];
        d[i] = s;
        // The test is signed, so negative eigenvalues are dropped too. Two atoms at one position
        // show the effect: the eigenvalues are 2s and 0, the second is left out, and a total
        // charge of 1 is split into 0.5 and 0.5 instead of being undetermined.
        if (e[i] >= 1e-10 * largest) {
          f[i] = s / e[i];
          ++used;
        }
      }
      // Transforms back from eigenvectors to atoms. Dropped directions have f = 0 and add nothing,
      // which gives the smallest set of charges among equally good fits.
      for (int32_t i = 0; i < N; ++i)
        for (int32_t j = 0; j < N; ++j) charges[j] += f[i] * U[static_cast<size_t>(i) * N + j];
      std::printf("a:\n");
      vec_print_matrix(e.data(), 1, N, 8);
      std::printf("g:\n");
      vec_print_matrix(d.data(), 1, N, 8);
      std::printf("q:\n");
      vec_print_matrix(f.data(), 1, N, 8);
      std::printf("C:\n");
      vec_print_matrix(U.data(), N, N, 8);
      if (used < N)
        std::printf(" %d of %d eigenvalues below 1e-10 of the largest dropped (%lld points, %d atoms)\n", N - used,
                    N, static_cast<long long>(m), N);
      std::printf("q:\n");
      vec_print_matrix(charges, N, 1, 8);
      double sum = 0.0;
      for (int32_t j = 0; j < N; ++j) sum += charges[j];
      std::printf("sum=%10.7lf\n", sum);
    }
  }
  if (residual != nullptr)
    for (int64_t k = 0; k < m; ++k) {
      double s = values[k];
      for (int32_t j = 0; j < N; ++j) s -= charges[j] * A[j * m + k];
      residual[k] = s;
    }
  std::fflush(stdout);
  return used;
}

// Runs on the master alone; other nodes return at once. The charges are printed and then
// discarded, so the molecule record is not changed.
void prop_fit_point_charges(const char* molecule, const char* points, const char* potential, int32_t n,
                            int32_t print) {
  if (!run_state.master) return;
  if (n < 0) n = 0;
  Molecule* mol = mol_read(0, molecule);
  const int32_t N = mol->natom;
  // This record holds 3n coordinates, n weights and 3n normals in that order. The potential record
  // must include gradients behind its n values, as prop_electrostatic_potential writes them for
  // order 1.
  const std::vector<double> rwg = read_vector(points, 7 * static_cast<int64_t>(n));
  const std::vector<double> v = read_vector(potential, 4 * static_cast<int64_t>(n));
  const double* r = rwg.data();
  const double* w = r + 3 * static_cast<size_t>(n);
  const double* g = w + n;
  if (print != 0) std::printf("\n charge = %15.12lf\n", prop_gauss_law_charge(v.data() + n, g, w, n));
  std::vector<double> q(N), table(2 * static_cast<size_t>(n));
  prop_fit_charges_least_squares(table.data(), v.data(), r, w, mol->xyz, q.data(), n, N);
  // The first n entries already hold the residuals of the fit; the potentials follow as the second
  // column.
  for (int32_t k = 0; k < n; ++k) table[n + k] = v[k];
  std::printf("v:\n");
  vec_print_matrix(table.data(), n, 2, 8);
  // The points are listed twice, first with the potential and then with what the fit leaves of it,
  // taken from the first half of the table.
  out_print_coordinates_with_points(stdout, mol->atomic_number, mol->xyz, r, v.data(), N, n);
  out_print_coordinates_with_points(stdout, mol->atomic_number, mol->xyz, r, table.data(), N, n);
  std::fflush(stdout);
  mem_release(mol);
}

// Uses the last atom of the molecule as a probe: it is moved to each point in turn, the energy is
// evaluated there, and E - E0 becomes the sampled potential. Charges are then fitted on the other
// N - 1 atoms, so the probe must stay last. The gradients are printed but do not enter the fit.
void prop_steric_task(void (*evaluate)(int32_t level)) {
  constexpr int32_t M = kStericMaxPoints;
  Molecule* mol = nullptr;
  std::vector<double> r, w, v, g;
  double E0 = 0.0;
  int32_t head[3] = {0, 0, 0};  // n, i, atoms
  if (run_state.master) {
    mol = mol_read(0, "Molecule");
    r.assign(3 * M, 0.0);
    w.assign(M, 0.0);
    v.assign(M, 0.0);
    g.assign(3 * M, 0.0);
    std::rewind(stdin);
    if (inp_read_group(stdin, "steric",
                       {{"n", 1, 1, &head[0]},
                        {"i", 1, 1, &head[1]},
                        {"e", 2, 1, &E0},
                        {"r", 2, 3 * M, r.data()},
                        {"w", 2, M, w.data()},
                        {"v", 2, M, v.data()},
                        {"g", 2, 3 * M, g.data()}}) != 0)
    {
      mem_release(mol);
      run_fatal_stop();
    }
    head[2] = mol->natom;
    std::printf("\n\n Steric: N=%d E0=%11.8lf\n", head[0], E0);
    std::fflush(stdout);
  }
  // Every node needs the same limits, both to stop together on bad input and to make the same
  // number of evaluate() calls.
  msg_transfer(head, 3, 1, 0, 'b');
  const int32_t n = head[0], first = head[1], N = head[2];
  if ((n < 0 || n > M || first < 0 || first > n || N < 2) && run_state.master) mem_release(mol);
  if (n < 0 || n > M)
    run_fatal_stop_printf("\n steric: n=%d points; between 0 and %d points can be given\n", n, M);
  if (first < 0 || first > n)
    run_fatal_stop_printf("\n steric: i=%d is not a point index between 0 and n=%d\n", first, n);
  if (N < 2) run_fatal_stop_printf("\n steric: the molecule needs a probe atom (the last) and at least one other\n");
  const int64_t probe = 3 * static_cast<int64_t>(N - 1);
  // Starting at i lets a run continue: with n = 5 and i = 2 only k = 2, 3, 4 are evaluated, while
  // v[0] and v[1] keep the values read from the input and still take part in the fit.
  for (int32_t k = first; k < n; ++k) {
    if (run_state.master) {
      // The moved probe has to be in the molecule record before evaluate() runs, because that call
      // receives no geometry. The record keeps the last position after the loop.
      for (int32_t c = 0; c < 3; ++c) mol->xyz[probe + c] = r[3 * static_cast<size_t>(k) + c];
      mol_write("Molecule", mol);
      out_print_atomic_coordinates(mol->atomic_number, mol->xyz, N, 0);
    }
    evaluate(1);
    if (run_state.master) {
      double E = 0.0;
      double* gk = g.data() + 3 * static_cast<size_t>(k);
      rec_read("Energy", 0, &E, 8);
      // The offset is in bytes and selects the three components of the probe; with N = 3, probe is
      // 6 and the read starts at byte 48.
      rec_read("Gradient", 8 * probe, gk, 24);
      v[k] = E - E0;
      std::printf("steric> v(%4d)=%12.9lf g(%5d)=%12.9lf,%12.9lf,%12.9lf\n", k + 1, v[k], 3 * k + 1, gk[0], gk[1],
                  gk[2]);
      std::fflush(stdout);
    }
  }
  if (!run_state.master) return;
  // The fitted charges land in the in-memory copy only.
  prop_fit_charges_least_squares(nullptr, v.data(), r.data(), w.data(), mol->xyz, mol->charge, n, N - 1);
  mem_release(mol);
}

// Fits each Cartesian component of the field separately in the same (lmax+1)^2 solid harmonics, so
// one overlap matrix S and one diagonalisation serve all three. The results are only printed. An
// lmax outside 0 to 9 is moved to the nearer limit.
void prop_fit_vector_field_harmonics(const double* values, const double* points, const double* weights, int32_t n,
                                     int32_t lmax) {
  if (lmax < 0) lmax = 0;
  if (lmax > 9) lmax = 9;
  const int32_t m = (lmax + 1) * (lmax + 1);
  const size_t rows = static_cast<size_t>(n > 0 ? n : 0);
  std::vector<double> Y(rows * m), S(static_cast<size_t>(m) * (m + 1) / 2, 0.0), P(3 * static_cast<size_t>(m), 0.0);
  double monomials[kPointMonomialsSize] = {};
  for (size_t k = 0; k < rows; ++k) {
    // Only x, y and z are set, in slots 1 to 3; Y has one row of m values per point.
    for (int a = 0; a < 3; ++a) monomials[1 + a] = points[3 * k + a];
    ang_solid_harmonics(Y.data() + k * m, monomials, lmax);
  }
  // S = Y^T W Y (packed), P = Y^T W F (m rows of three)
  for (int32_t i = 0; i < m; ++i) {
    for (int32_t j = 0; j <= i; ++j) {
      double t = 0.0;
      for (size_t k = 0; k < rows; ++k) t += Y[k * m + i] * weights[k] * Y[k * m + j];
      S[static_cast<size_t>(i) * (i + 1) / 2 + j] = t;
    }
    for (int a = 0; a < 3; ++a) {
      double t = 0.0;
      for (size_t k = 0; k < rows; ++k) t += Y[k * m + i] * weights[k] * values[3 * k + a];
      P[3 * static_cast<size_t>(i) + a] = t;
    }
  }
  std::printf("S:\n");
  vec_print_matrix(S.data(), m, 0, 6);
  std::printf("p:\n");
  vec_print_matrix(P.data(), m, -3, 6);
  std::vector<double> U(static_cast<size_t>(m) * m), e(m), C(3 * static_cast<size_t>(m), 0.0);
  la_jacobi_eigen(S.data(), U.data(), e.data(), m, 0);
  double largest = 0.0;
  for (double v : e) largest = std::fmax(largest, std::fabs(v));
  // C = sum over kept eigenpairs of u (u . P) / lambda
  for (int32_t q = 0; q < m; ++q) {
    // Here the magnitude is tested, so negative eigenvalues, possible with negative weights, are
    // kept. The separate test for zero is needed because 0 >= 0 holds, and an all-zero S would
    // otherwise lead to a division by zero.
    if (!(std::fabs(e[q]) >= 1e-10 * largest) || largest == 0.0) continue;
    const double* u = U.data() + static_cast<size_t>(q) * m;
    for (int a = 0; a < 3; ++a) {
      double t = 0.0;
      for (int32_t i = 0; i < m; ++i) t += u[i] * P[3 * static_cast<size_t>(i) + a];
      for (int32_t i = 0; i < m; ++i) C[3 * static_cast<size_t>(i) + a] += u[i] * t / e[q];
    }
  }
  // R starts as a copy of the field and has the fit subtracted below, so it ends as the residual
  // printed under "d:".
  std::vector<double> F(values, values + 3 * rows), R(F);
  for (size_t k = 0; k < rows; ++k)
    for (int a = 0; a < 3; ++a)
      for (int32_t i = 0; i < m; ++i) R[3 * k + a] -= Y[k * m + i] * C[3 * static_cast<size_t>(i) + a];
  std::printf("s:\n");
  vec_print_matrix(e.data(), m, -1, 6);
  std::printf("c:\n");
  vec_print_matrix(C.data(), m, -3, 6);
  std::printf("r:\n");
  vec_print_matrix(F.data(), static_cast<int32_t>(rows), -3, 6);
  std::printf("d:\n");
  vec_print_matrix(R.data(), static_cast<int32_t>(rows), -3, 6);
  std::fflush(stdout);
}

}  // namespace kelvane
