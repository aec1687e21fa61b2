// The Hartree-Fock error profile.
#include "properties/hf_error.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "grid/grid_basis_values.h"
#include "grid/grid_rules.h"
#include "grid/grid_sphere.h"
#include "integrals/drivers/grid_potentials.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using Vec = std::vector<double>;

// Measures how closely each occupied orbital satisfies the Hartree-Fock equation at points around
// the atoms. prop_hf_error_profile drives the work on all nodes together: the master builds the
// grid, reads the orbitals and forms their densities, then broadcasts points, orbitals and
// densities. Each node evaluates one contiguous block of points through
// prop_hf_error_evaluate_points, and the blocks are summed onto the master, which integrates and
// prints. The radial grid has to exist before the points, because the point walk takes its radii,
// weights and sphere sizes from it.
constexpr double kPi = 3.14159265358979323846;
constexpr double kThreshold = 1e-20;

double distance2(const double* a, const double* b) {
  return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}

// Calls body(atom, shell, j, point, weight) for every kept point in order.
template <class Body>
int32_t walk_points(const double* atoms, const double* r, const double* w, const int32_t* counts, int32_t nr,
                    int32_t natoms, Body body) {
  // Sized for the largest Lebedev rule, so the same two buffers serve every shell whatever its
  // count.
  Vec u(3 * static_cast<size_t>(kLebedevMaxPoints)), v(kLebedevMaxPoints);
  int32_t kept = 0;
  for (int32_t a = 0; a < natoms; ++a)
    for (int32_t i = 0; i < nr; ++i) {
      const int32_t n = grid_lebedev_sphere(u.data(), v.data(), counts[i]);
      const double r2 = r[i] * r[i];
      for (int32_t j = 0; j < n; ++j) {
        const double p[3] = {atoms[3 * a] + r[i] * u[3 * j], atoms[3 * a + 1] + r[i] * u[3 * j + 1],
                             atoms[3 * a + 2] + r[i] * u[3 * j + 2]};
        bool own = true;
        // The sphere directions have unit length, so r2 is the squared distance to the point's own
        // atom a. The comparison is strict: a point at exactly equal distance from two nuclei is
        // not rejected by either.
        for (int32_t b = 0; b < natoms && own; ++b)
          if (b != a && distance2(p, atoms + 3 * b) < r2) own = false;
        if (!own) continue;
        // The shell weight w[i] already contains dr, so r2 and 4 pi complete the volume element;
        // v[j] is the share of the sphere that belongs to this direction.
        body(a, i, j, p, 4.0 * kPi * r2 * w[i] * v[j]);
        ++kept;
      }
    }
  return kept;
}

}  // namespace

int32_t prop_hf_error_radial_grid(double* r, double* w, int32_t* counts, int32_t* degrees, int32_t p, int32_t k1,
                                  int32_t kc, int32_t angular, int32_t nr) {
  int32_t total = 0;
  for (int32_t i = 0; i < nr; ++i) {
    const int32_t k = k1 + i;
    // With r = 2^(k/p) the spacing per step of k is dr = r ln2 / p, which is the weight set below.
    // For p = 4, k = -16 gives r = 0.0625 and k = 12 gives r = 8.
    r[i] = std::exp2(static_cast<double>(k) / p);
    w[i] = r[i] * 0.6931471805599453 / p;
    // Shells below kc need fewer directions, so the target degree shrinks in proportion to the
    // radius; from kc outwards the scale stays 1.
    const double scale = std::exp2(static_cast<double>(std::min(k - kc, 0)) / p);
    // Rounds to the nearest degree of the form 6q + 5. With angular = 29, p = 4 and kc = 4: k = 4
    // gives q = 4 and degree 29, k = 0 halves the target to 14.5 and gives q = 2 and degree 17,
    // and k = -16 gives q = -1, which the clamp raises to 0 and degree 5.
    int32_t q = static_cast<int32_t>(std::floor((scale * angular - 5.0) / 6.0 + 0.5));
    q = std::clamp(q, 0, 21);
    degrees[i] = 6 * q + 5;
    counts[i] = grid_lebedev_count_for_degree(degrees[i]);
    total += counts[i];
  }
  return total;
}

int32_t prop_hf_error_grid_points(double* positions, double* weights, int32_t* labels, const double* atoms,
                                  const double* r, const double* w, const int32_t* counts, int32_t nr,
                                  int32_t natoms) {
  // Counts kept points only, so the outputs have no gaps. The walk order depends on nothing but
  // the inputs, which is why a first call with null outputs gives the exact size for a second,
  // filling call.
  int32_t k = 0;
  return walk_points(atoms, r, w, counts, nr, natoms, [&](int32_t a, int32_t i, int32_t j, const double* p, double wt) {
    if (positions)
      for (int32_t c = 0; c < 3; ++c) positions[3 * k + c] = p[c];
    if (weights) weights[k] = wt;
    if (labels) labels[3 * k] = j, labels[3 * k + 1] = i, labels[3 * k + 2] = a;
    ++k;
  });
}

void prop_hf_error_orbitals_at_points(double* values, double* kinetic, const double* positions, const double* C,
                                      Basis* basis, int32_t m, int32_t orbitals, double threshold) {
  const int32_t n = basis->nfunc, N = basis->natom;
  // Sets the atom extents for this threshold; the atom list of each point below is built from
  // them, so this must come before the loop.
  bas_compute_extents(basis, threshold);
  Vec phi(10 * static_cast<size_t>(n) + 10);
  std::vector<int32_t> list(N + 1), index(n + 1), offsets(N + 1);
  for (int32_t p = 0; p < m; ++p) {
    grid_list_atoms_near_point(list.data(), nullptr, basis->xyz, positions + 3 * p, basis->atom_extent, -1, N);
    // Only K functions have values at this point, stored ten to a function. index[k] gives the
    // function's number in the full basis, so coefficients must be fetched through it and not by
    // k.
    const int32_t K = grid_basis_values_d2(basis, positions + 3 * p, list.data(), phi.data(), index.data(),
                                           offsets.data());
    for (int32_t i = 0; i < orbitals; ++i) {
      const double* c = C + static_cast<int64_t>(i) * n;
      double f = 0.0, t = 0.0;
      for (int32_t k = 0; k < K; ++k) {
        const double* v = phi.data() + 10 * k;
        f += c[index[k]] * v[0];
        // Entries 4 to 6 of the ten are added up as the Laplacian; the factor -1/2 follows when
        // the sum is stored as the kinetic value.
        t += c[index[k]] * (v[4] + v[5] + v[6]);
      }
      values[static_cast<int64_t>(i) * m + p] = f;
      kinetic[static_cast<int64_t>(i) * m + p] = -0.5 * t;
    }
  }
}

void prop_hf_error_evaluate_points(double* f, double* g, const double* positions, const double* C, const double* D,
                                   const double* Dc, Basis* basis, const Molecule* mol, int32_t m, int32_t occupied,
                                   double threshold) {
  // A node gets no points when there are fewer points than nodes.
  if (m < 1) return;
  const int32_t n = basis->nfunc;
  const int64_t M = m;
  // f and the kinetic values; the basis values of every function (rows of
  // m) for the exchange contraction.
  prop_hf_error_orbitals_at_points(f, g, positions, C, basis, m, occupied, threshold);
  // With the unit matrix as coefficients, "orbital" k is just basis function k, so the second call
  // below fills phi with the plain basis values, n rows of m. Its kinetic output goes to scratch
  // and is not used.
  Vec identity(static_cast<size_t>(n) * n, 0.0), phi(static_cast<size_t>(n) * M), scratch(static_cast<size_t>(n) * M);
  for (int32_t k = 0; k < n; ++k) identity[static_cast<size_t>(k) * n + k] = 1.0;
  prop_hf_error_orbitals_at_points(phi.data(), scratch.data(), positions, identity.data(), basis, m, n, threshold);
  // Local potential: nuclei plus the Coulomb potential of all electrons.
  Vec V(M, 0.0);
  intd_density_potential_at_points(V.data(), Dc, positions, basis, m, 1, threshold);
  // Potentials are those felt by an electron: the nuclei enter with a minus sign, the electronic
  // Coulomb part with a plus.
  for (int32_t p = 0; p < m; ++p)
    for (int32_t a = 0; a < mol->natom; ++a) {
      const double d = std::sqrt(distance2(positions + 3 * p, mol->xyz + 3 * a));
      V[p] -= mol->charge[a] / d;
    }
  // Exchange: X_mu(p) = sum_nu D_mu,nu phi_nu(p), then o_lambda(p).
  Vec X(static_cast<size_t>(n) * M, 0.0), o(static_cast<size_t>(n) * M, 0.0);
  // Runs over the full square although D is a packed lower triangle, so an off-diagonal element is
  // used once for (mu, nu) and once for (nu, mu), and no doubling is needed. The index picks the
  // larger of the two as the row.
  for (int32_t mu = 0; mu < n; ++mu)
    for (int32_t nu = 0; nu < n; ++nu) {
      const double d = D[mu >= nu ? static_cast<int64_t>(mu) * (mu + 1) / 2 + nu : static_cast<int64_t>(nu) * (nu + 1) / 2 + mu];
      if (d == 0.0) continue;
      vec_axpy(X.data() + mu * M, phi.data() + nu * M, d, M);
    }
  intd_point_potential_contraction(o.data(), X.data(), positions, basis, m, 1, 0, threshold);
  // g already holds the kinetic part. Adding V f and subtracting the exchange sum over c_l o_l
  // completes F phi. D is the density of one spin with single occupation, so exchange takes no
  // factor of one half.
  for (int32_t i = 0; i < occupied; ++i) {
    const double* c = C + static_cast<int64_t>(i) * n;
    double* gi = g + i * M;
    const double* fi = f + i * M;
    for (int32_t p = 0; p < m; ++p) gi[p] += V[p] * fi[p];
    for (int32_t l = 0; l < n; ++l) vec_axpy(gi, o.data() + l * M, -c[l], M);
  }
}

void prop_hf_error_profile(const char* molecule, const char* basis_name, const char* alpha, const char* beta,
                           const char* alpha_energies, const char* beta_energies, int32_t Na, int32_t Nb,
                           int32_t closed, HfErrorResult* result) {
  Molecule* mol = mol_read(1, molecule);
  Basis* basis = bas_read(1, basis_name, mol);
  const int32_t n = basis->nfunc, N = mol->natom;
  int32_t radial[4] = {4, -16, 12, 4}, angular = 29;
  int32_t valid = 1;
  if (run_state.master) {
    std::rewind(stdin);
    inp_read_group(stdin, "hferror", {{"radial", 1, 4, radial}, {"angular", 1, 1, &angular}});
    // Computed in 64 bits so that extreme key values cannot overflow before they are checked. An
    // empty grid, k2 = k1 - 1, is accepted.
    const int64_t nr = static_cast<int64_t>(radial[2]) - radial[1] + 1;
    if (radial[0] < 1 || nr < 0 || nr > kHfErrorMaxShells) {
      std::printf("\n $hferror: radial=%d,%d,%d,%d is not a radial grid: it needs p >= 1 shells per doubling and "
                  "k2 >= k1 - 1, with at most %d shells\n",
                  radial[0], radial[1], radial[2], radial[3], kHfErrorMaxShells);
      valid = 0;
    }
  }
  // The verdict is shared before anyone stops, so that all nodes stop together instead of the
  // others waiting for a broadcast that never comes.
  msg_transfer(&valid, 1, 1, 0, 'b');
  if (!valid) run_fatal_stop();
  // The keys are read on the master and not broadcast; the other nodes keep the initial values
  // here, which is harmless only as long as these variables are used in the master's branch alone.
  const int32_t p = radial[0], k1 = radial[1], k2 = radial[2], kc = radial[3];
  const int32_t nr = k2 - k1 + 1;
  const int32_t spins = closed ? 1 : 2;
  const int32_t norb = closed ? Na : Na + Nb;
  int32_t Nx = 0;
  Vec positions, weights;
  if (run_state.master) {
    std::printf("\n\n HF Error Profile\n No=%d,%d N=%d\n Nr=%d (%d:%d//%d)\n La=%d (@%d//%d)\n", Na, Nb, n, nr, k1, k2,
                p, angular, kc, p);
    Vec r(nr), w(nr);
    std::vector<int32_t> counts(nr), degrees(nr);
    const int32_t nx = prop_hf_error_radial_grid(r.data(), w.data(), counts.data(), degrees.data(), p, k1, kc, angular,
                                                 nr);
    std::printf(" nx=%d\n", nx);
    // Counting pass: null outputs, so that the arrays can be sized before the second call fills
    // them.
    Nx = prop_hf_error_grid_points(nullptr, nullptr, nullptr, mol->xyz, r.data(), w.data(), counts.data(), nr, N);
    std::printf(" Nx=%d\n", Nx);
    positions.resize(3 * static_cast<size_t>(Nx));
    weights.resize(Nx);
    std::vector<int32_t> labels(3 * static_cast<size_t>(Nx));
    prop_hf_error_grid_points(positions.data(), weights.data(), labels.data(), mol->xyz, r.data(), w.data(),
                              counts.data(), nr, N);
    // The radial table with the kept points of every atom per shell.
    std::vector<int32_t> kept(static_cast<size_t>(nr) * N, 0), totals(N, 0);
    // One counter per shell and atom, shell-major; the labels are stored as (j, i, a), hence the
    // offsets 1 and 2.
    for (int32_t k = 0; k < Nx; ++k) ++kept[static_cast<size_t>(labels[3 * k + 1]) * N + labels[3 * k + 2]];
    std::printf("   r        w          L     n");
    for (int32_t a = 0; a < N; ++a) std::printf("  %4d", a + 1);
    std::printf("\n");
    for (int32_t i = 0; i < nr; ++i) {
      std::printf("%10.6lf %9.7lf %3d  %4d", r[i], w[i], degrees[i], counts[i]);
      for (int32_t a = 0; a < N; ++a) {
        std::printf("  %4d", kept[static_cast<size_t>(i) * N + a]);
        totals[a] += kept[static_cast<size_t>(i) * N + a];
      }
      std::printf("\n");
    }
    // nx is the number of points per atom before any is dropped, so the difference to an atom's
    // total is what it lost to its neighbours.
    std::printf("                        %6d", nx);
    for (int32_t a = 0; a < N; ++a) std::printf("%6d", totals[a]);
    std::printf("\n");
    std::fflush(stdout);
    std::printf("$molecule cart\n");
    for (int32_t k = 0; k < Nx; ++k) {
      // Separates the points of different atoms, relying on the atom being the outermost loop of
      // the walk.
      if (k > 0 && labels[3 * k + 2] != labels[3 * (k - 1) + 2]) std::printf("/\n");
      std::printf("0 %12.8lf %12.8lf %12.8lf\n", positions[3 * k], positions[3 * k + 1], positions[3 * k + 2]);
    }
    std::printf("$end\n");
    std::fflush(stdout);
  }
  msg_transfer(&Nx, 1, 1, 0, 'b');
  if (!run_state.master) positions.resize(3 * static_cast<size_t>(Nx));
  msg_transfer(positions.data(), 3 * Nx, 2, 0, 'b');

  // Orbitals and per-spin densities, broadcast.
  const int64_t nn = static_cast<int64_t>(n) * n, np = static_cast<int64_t>(n) * (n + 1) / 2;
  Vec C(spins * nn, 0.0), D(spins * np, 0.0), e(n, 0.0);
  if (run_state.master) {
    rec_read(alpha, 0, C.data(), 8 * nn);
    rec_read(alpha_energies, 0, e.data(), 8 * static_cast<int64_t>(n));
    if (!closed) rec_read(beta, 0, C.data() + nn, 8 * nn);
    (void)beta_energies;
    // Density of each spin with occupation one, lower triangle only. A closed shell fills just the
    // first.
    for (int32_t s = 0; s < spins; ++s) {
      const int32_t occ = s == 0 ? Na : Nb;
      for (int32_t i = 0; i < occ; ++i) {
        const double* c = C.data() + s * nn + static_cast<int64_t>(i) * n;
        for (int32_t mu = 0; mu < n; ++mu)
          for (int32_t nu = 0; nu <= mu; ++nu) D[s * np + static_cast<int64_t>(mu) * (mu + 1) / 2 + nu] += c[mu] * c[nu];
      }
    }
  }
  msg_transfer(C.data(), static_cast<int32_t>(C.size()), 2, 0, 'b');
  msg_transfer(D.data(), static_cast<int32_t>(D.size()), 2, 0, 'b');
  Vec Dc(np);
  // Total density for the Coulomb potential: a closed shell counts its single spin density twice.
  for (int64_t k = 0; k < np; ++k) Dc[k] = D[k] + (closed ? D[k] : D[np + k]);

  // Contiguous blocks of points per node; results summed onto the master.
  const int32_t node = run_state.node, nodes = run_state.nodes;
  // The first Nx % nodes nodes take one point more. For Nx = 10 on 4 nodes the blocks start at 0,
  // 3, 6, 8 and hold 3, 3, 2, 2 points. Both formulas must agree, or blocks would overlap or leave
  // gaps.
  const int32_t first = node * (Nx / nodes) + std::min(node, Nx % nodes);
  const int32_t m = (Nx + nodes - node - 1) / nodes;
  // Full-size and zeroed on every node: each entry is filled by one node only, so the '+'
  // transfers act as a gather. Beta orbitals follow the Na alpha ones.
  Vec F(static_cast<size_t>(norb) * Nx, 0.0), G(static_cast<size_t>(norb) * Nx, 0.0);
  for (int32_t s = 0; s < spins; ++s) {
    const int32_t occ = s == 0 ? Na : Nb, offset = s == 0 ? 0 : Na;
    Vec f(static_cast<size_t>(occ) * m), g(static_cast<size_t>(occ) * m);
    prop_hf_error_evaluate_points(f.data(), g.data(), positions.data() + 3 * static_cast<size_t>(first),
                                  C.data() + s * nn, D.data() + s * np, Dc.data(), basis, mol, m, occ, kThreshold);
    for (int32_t i = 0; i < occ; ++i)
      for (int32_t q = 0; q < m; ++q) {
        F[static_cast<size_t>(offset + i) * Nx + first + q] = f[static_cast<size_t>(i) * m + q];
        G[static_cast<size_t>(offset + i) * Nx + first + q] = g[static_cast<size_t>(i) * m + q];
      }
  }
  msg_transfer(F.data(), static_cast<int32_t>(F.size()), 2, 0, '+');
  msg_transfer(G.data(), static_cast<int32_t>(G.size()), 2, 0, '+');

  if (run_state.master) {
    std::printf("f:\n");
    vec_print_matrix(F.data(), Nx, norb, 0);
    std::printf("g:\n");
    vec_print_matrix(G.data(), Nx, norb, 0);
    if (result) result->Nx = Nx;
    for (int32_t i = 0; i < Na; ++i) {
      const double* f = F.data() + static_cast<size_t>(i) * Nx;
      const double* g = G.data() + static_cast<size_t>(i) * Nx;
      const double ff = vec_dot3(weights.data(), f, f, Nx), fg = vec_dot3(weights.data(), f, g, Nx),
                   gg = vec_dot3(weights.data(), g, g, Nx);
      // R is sum w (g - e f)^2 multiplied out, so three weighted sums are enough. For an exact
      // eigenfunction g = e f, H becomes e S and R cancels to zero.
      const double S = ff, H = fg, R = gg - 2.0 * e[i] * fg + e[i] * e[i] * ff;
      std::printf("%3da: S=%12.10lf H=%12.10lf R=%12.10lf\n", i + 1, S, H, R);
      // The result arrays hold 64 orbitals; later ones are printed but not stored.
      if (result && i < 64) result->S[i] = S, result->H[i] = H, result->R[i] = R;
    }
    std::fflush(stdout);
  }
  mem_release(mol);
}

}  // namespace kelvane
