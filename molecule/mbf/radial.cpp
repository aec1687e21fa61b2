// Radial functions of the MBF: start and optimisation.
#include "molecule/mbf/radial.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "linalg/solve.h"
#include "molecule/mbf/dense.h"
#include "molecule/mbf/function_tables.h"
#include "molecule/mbf/transform.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The sign of shape picks the block length for n functions: positive a full square, zero the
// packed lower triangle, negative one value per function. For n = 3 that is 9, 6 or 3 numbers. It
// has to match the shape the block was allocated with.
void clear_blocks(MbfBlocks blocks, MbfCounts n, const int32_t* lmax, int32_t atoms, int32_t shape) {
  for (int32_t a = 0; a < atoms; ++a)
    for (int32_t l = 0; l <= lmax[a]; ++l) {
      const int64_t nl = n[a][l];
      std::fill(blocks[a][l], blocks[a][l] + (shape > 0 ? nl * nl : shape == 0 ? nl * (nl + 1) / 2 : nl), 0.0);
    }
}

// Copies full n x n squares, so both sides need square blocks; packed or per-function blocks are
// shorter than the range read here.
void copy_blocks(MbfBlocks to, MbfBlocks from, MbfCounts n, const int32_t* lmax, int32_t atoms) {
  for (int32_t a = 0; a < atoms; ++a)
    for (int32_t l = 0; l <= lmax[a]; ++l) std::copy(from[a][l], from[a][l] + n[a][l] * n[a][l], to[a][l]);
}

double norm(const std::vector<double>& x) {
  double s = 0.0;
  for (double v : x) s += v * v;
  return std::sqrt(s);
}

}  // namespace

void mbf_identity_radial_blocks(MbfBlocks blocks, MbfCounts n, const int32_t* lmax, int32_t atoms) {
  clear_blocks(blocks, n, lmax, atoms, 1);
  for (int32_t a = 0; a < atoms; ++a)
    for (int32_t l = 0; l <= lmax[a]; ++l)
      for (int32_t i = 0; i < n[a][l]; ++i) blocks[a][l][int64_t{i} * n[a][l] + i] = 1.0;
}

// Averages P and S into packed blocks per atom and l, then diagonalises each pair. The averaging
// adds to its target, so both sets are cleared first. The null kind list makes atom a use entry a
// of the tables.
void mbf_natural_radial_functions(MbfBlocks blocks, MbfBlocks occupations, const double* P, const double* S,
                                  MbfCounts n, const int32_t* lmax, int32_t atoms) {
  std::vector<double**> pm(std::max(atoms, 1)), sm(std::max(atoms, 1));
  mbf_allocate_atom_blocks(pm.data(), n, lmax, atoms, 0);
  mbf_allocate_atom_blocks(sm.data(), n, lmax, atoms, 0);
  clear_blocks(pm.data(), n, lmax, atoms, 0);
  clear_blocks(sm.data(), n, lmax, atoms, 0);
  mbf_average_atom_blocks(pm.data(), P, n, lmax, nullptr, atoms);
  mbf_average_atom_blocks(sm.data(), S, n, lmax, nullptr, atoms);
  mbf_diagonalize_atom_blocks(blocks, occupations, pm.data(), sm.data(), n, nullptr, nullptr, lmax, nullptr, atoms, 0,
                              1);
  mbf_release_atom_blocks(pm.data(), lmax, atoms);
}

// Orthonormalises in S, diagonalises F there and sums the occupied eigenvalues. The input matrices
// are unpacked before they are overwritten; with m <= 0 it returns 0 and leaves F and S as they
// are.
double mbf_orbital_energy_sum(double* F, double* S, const double* occ, int32_t m, int32_t first, int32_t second) {
  if (m <= 0) return 0.0;
  // Canonical orthonormalisation: rows u_i / sqrt(s_i).
  MbfMatrix u;
  std::vector<double> s;
  mbf_eigen(mbf_unpack(S, m), &u, &s, m);
  for (int32_t i = 0; i < m; ++i) {
    const double f = 1.0 / std::sqrt(std::fabs(s[i]));
    for (int32_t j = 0; j < m; ++j) u[static_cast<size_t>(i) * m + j] *= f;
  }
  // Functions are rows, so F' = u F u^T, and the rows of v u below are the orbitals over the
  // original functions. The first eigenvalues are taken as the occupied ones, which relies on
  // ascending order.
  const MbfMatrix fp = mbf_multiply(mbf_multiply(u, mbf_unpack(F, m), m, m, m), u, m, m, m, false, true);
  MbfMatrix v;
  std::vector<double> e;
  mbf_eigen(fp, &v, &e, m);
  const MbfMatrix c = mbf_multiply(v, u, m, m, m);
  MbfMatrix d(static_cast<size_t>(m) * m, 0.0), w(d.size(), 0.0);
  double energy = 0.0;
  // Both passes start at orbital 0 and read the same occ, so an orbital inside both counts enters
  // twice. With first = 3, second = 2 and occ = 1, orbitals 0 and 1 contribute 2 e each and
  // orbital 2 contributes e once. Counts beyond m are cut off.
  for (int32_t pass = 0; pass < 2; ++pass)
    for (int32_t k = 0; k < (pass == 0 ? first : second) && k < m; ++k) {
      energy += occ[k] * e[k];
      const double* ck = &c[static_cast<size_t>(k) * m];
      for (int32_t i = 0; i < m; ++i)
        for (int32_t j = 0; j < m; ++j) {
          const double x = occ[k] * ck[i] * ck[j];
          d[static_cast<size_t>(i) * m + j] += x;
          // An eigenvalue changes to first order by c^T (dF - e dS) c, hence the density for F and
          // minus its energy-weighted form for S.
          w[static_cast<size_t>(i) * m + j] -= e[k] * x;
        }
    }
  mbf_pack(F, d, m);
  mbf_pack(S, w, m);
  return energy;
}

// Contracts F and S to the core and open functions, takes the energy there and carries the
// derivatives back to the coefficients. Since only the spanned space enters, mixing core with open
// functions leaves E unchanged.
double mbf_radial_energy(const double* Fa, const double* Fb, const double* S, MbfBlocks blocks, MbfBlocks gradient,
                         const double* occa, const double* occb, const int32_t* lmax, MbfCounts n, MbfCounts core,
                         MbfCounts open, int32_t atoms, int32_t na, int32_t nb, int32_t two_spins) {
  const MbfClassTables t = mbf_class_tables(nullptr, lmax, n, core, open, nullptr, atoms);
  const int32_t o = static_cast<int32_t>(mbf_contracted_length(t));
  const int64_t packed = int64_t{o} * (o + 1) / 2;
  std::vector<double> s(packed), fa(packed), s2, fb;
  mbf_transform_matrix(s.data(), S, blocks, nullptr, t);
  mbf_transform_matrix(fa.data(), Fa, blocks, nullptr, t);
  double energy = 0.0;
  if (two_spins) {
    // The alpha sum overwrites s with its derivative, so beta needs its own copy of the overlap
    // taken beforehand.
    s2 = s;
    fb.resize(packed);
    mbf_transform_matrix(fb.data(), Fb, blocks, nullptr, t);
    energy = mbf_orbital_energy_sum(fa.data(), s.data(), occa, o, na, 0) +
             mbf_orbital_energy_sum(fb.data(), s2.data(), occb, o, nb, 0);
    // Both spins share one overlap, so their derivatives are added and carried back in a single
    // call; the two Fock derivatives stay separate because they belong to different matrices.
    for (int64_t k = 0; k < packed; ++k) s[k] += s2[k];
  } else {
    energy = mbf_orbital_energy_sum(fa.data(), s.data(), occa, o, na, nb);
  }
  if (gradient) {
    mbf_transform_matrix_gradient(gradient, s.data(), S, blocks, t);
    mbf_transform_matrix_gradient(gradient, fa.data(), Fa, blocks, t);
    if (two_spins) mbf_transform_matrix_gradient(gradient, fb.data(), Fb, blocks, t);
  }
  return energy;
}

double mbf_optimize_radial_functions(MbfBlocks blocks, MbfBlocks occupations, double e0, const double* Fa,
                                     const double* Fb, const double* S, const double* occa, const double* occb,
                                     MbfCounts n, MbfCounts core, MbfCounts open, const int32_t* lmax, int32_t atoms,
                                     int32_t na, int32_t nb, int32_t two_spins, int32_t limit, double tolerance) {
  const size_t slots = std::max(atoms, 1);
  std::vector<double**> fock(slots), grad(slots), saved(slots);
  mbf_allocate_atom_blocks(fock.data(), n, lmax, atoms, 0);
  clear_blocks(fock.data(), n, lmax, atoms, 0);
  mbf_average_atom_blocks(fock.data(), Fa, n, lmax, nullptr, atoms);
  // The second averaging adds to the first, and the factor 0.5 turns the sum into the mean of the
  // alpha and beta Fock blocks.
  if (two_spins) {
    mbf_average_atom_blocks(fock.data(), Fb, n, lmax, nullptr, atoms);
    for (int32_t a = 0; a < atoms; ++a)
      for (int32_t l = 0; l <= lmax[a]; ++l)
        for (int64_t k = 0; k < int64_t{n[a][l]} * (n[a][l] + 1) / 2; ++k) fock[a][l][k] *= 0.5;
  }
  auto rediagonalize = [&]() {
    mbf_diagonalize_atom_blocks(blocks, occupations, fock.data(), nullptr, n, core, open, lmax, nullptr, atoms, 0, 0);
  };
  // A limit of 1 only evaluates the energy and gradient: the loop ends before any step, and the
  // blocks stay as passed in.
  if (limit > 1) rediagonalize();
  mbf_allocate_atom_blocks(grad.data(), n, lmax, atoms, 1);
  mbf_allocate_atom_blocks(saved.data(), n, lmax, atoms, 1);
  // The flag 0 leaves out rotations between core and open functions, along which the energy is
  // flat.
  const int32_t count = mbf_count_rotations(n, core, open, lmax, atoms, 0);
  std::vector<double> g(count), gp(count), gm(count), k(count), h(static_cast<size_t>(count) * count);
  // Gradient blocks and output are both zeroed first, because the energy routine adds to the
  // blocks and a former displacement would otherwise remain in them.
  auto gradient_at = [&](std::vector<double>& out) {
    clear_blocks(grad.data(), n, lmax, atoms, 1);
    const double e = mbf_radial_energy(Fa, Fb, S, blocks, grad.data(), occa, occb, lmax, n, core, open, atoms, na, nb,
                                       two_spins);
    std::fill(out.begin(), out.end(), 0.0);
    mbf_rotation_gradient(out.data(), grad.data(), blocks, n, core, open, lmax, atoms, 0);
    return e;
  };
  bool converged = false;
  double energy = 0.0;
  // The convergence test follows the evaluation, so the returned energy belongs to the final
  // blocks even after the last step. A limit of 3 gives three evaluations and at most two steps.
  for (int32_t it = 0;;) {
    energy = gradient_at(g);
    std::printf(" it=%2d: E=%12.10lf g=%10.8lf", it, energy - e0, norm(g));
    if (converged) {
      std::printf(" conv!\n");
      break;
    }
    if (++it == limit) {
      std::printf(" ?\n");
      break;
    }
    // Hessian by central differences of the gradient.
    copy_blocks(saved.data(), blocks, n, lmax, atoms);
    constexpr double kStep = 1e-4;
    // Each displacement starts from the saved blocks, so one parameter moves at a time. An
    // iteration costs two gradients per rotation, and the difference is scaled by 0.5 / 1e-4 =
    // 5000.
    for (int32_t p = 0; p < count; ++p) {
      std::fill(k.begin(), k.end(), 0.0);
      k[p] = kStep;
      mbf_apply_rotations(k.data(), blocks, saved.data(), n, core, open, lmax, atoms, 0, 0);
      gradient_at(gp);
      k[p] = -kStep;
      mbf_apply_rotations(k.data(), blocks, saved.data(), n, core, open, lmax, atoms, 0, 0);
      gradient_at(gm);
      for (int32_t q = 0; q < count; ++q) h[static_cast<size_t>(p) * count + q] = (gp[q] - gm[q]) * (0.5 / kStep);
    }
    // The blocks still hold the last negative displacement and must be restored before the step is
    // applied.
    copy_blocks(blocks, saved.data(), n, lmax, atoms);
    // Differences of gradients are not exactly symmetric, so each pair of elements is replaced by
    // its mean before the diagonalisation.
    for (int32_t p = 0; p < count; ++p)
      for (int32_t q = 0; q < p; ++q) {
        const double x = 0.5 * (h[static_cast<size_t>(p) * count + q] + h[static_cast<size_t>(q) * count + p]);
        h[static_cast<size_t>(p) * count + q] = h[static_cast<size_t>(q) * count + p] = x;
      }
    MbfMatrix v;
    std::vector<double> e;
    mbf_eigen(h, &v, &e, count);
    // Directions of negative curvature are given positive curvature, so the step does not head for
    // a saddle point or maximum.
    for (double& x : e) x = std::fabs(x);
    // The eigenvectors are rows: gq = v g enters the eigenbasis and d = v^T dq leaves it. Only the
    // first count elements of dq are read back.
    std::vector<double> gq(count, 0.0), dq(count + 1, 0.0), d(count, 0.0);
    for (int32_t i = 0; i < count; ++i)
      for (int32_t j = 0; j < count; ++j) gq[i] += v[static_cast<size_t>(i) * count + j] * g[j];
    if (count > 0) la_trust_region_step(dq.data(), gq.data(), e.data(), nullptr, nullptr, 0.1 * atoms, count);
    for (int32_t i = 0; i < count; ++i)
      for (int32_t j = 0; j < count; ++j) d[j] += v[static_cast<size_t>(i) * count + j] * dq[i];
    double biggest = 0.0;
    for (double x : d) biggest = std::max(biggest, std::fabs(x));
    // The whole vector is scaled, which keeps its direction. A largest element of 0.25 gives the
    // factor 0.4.
    if (biggest > 0.1)
      for (double& x : d) x *= 0.1 / biggest;
    const double length = norm(d);
    converged = length <= tolerance;
    // Mode 1 applies an orthogonal rotation, so orthonormal rows stay orthonormal. The
    // diagonalisation after it only mixes functions within the occupied and within the further
    // set, which does not change the energy.
    mbf_apply_rotations(d.data(), blocks, blocks, n, core, open, lmax, atoms, 0, 1);
    rediagonalize();
    std::printf(" d=%10.8lf\n", length);
    std::fflush(stdout);
  }
  std::fflush(stdout);
  mbf_release_atom_blocks(fock.data(), lmax, atoms);
  return energy;
}

}  // namespace kelvane
