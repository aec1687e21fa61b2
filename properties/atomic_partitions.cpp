// Atomic partitions of the fitted density by promolecule weights.
#include "properties/atomic_partitions.h"

#include <cstdio>
#include <vector>

#include "grid/xc_dm_walk.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/elements.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

// Evaluates each atom's spherical density and every fitted set at the points of the molecular grid
// and adds the weighted products to one table Q, indexed by set and atom. Every node walks all
// shells but takes only its own stride of points, so Q is complete only after the closing sum over
// nodes. Collective: all nodes must enter, since both transfers involve them all, while printing
// and the copy to populations happen on the master alone.
void prop_atomic_partitions(const char* promolecule, const char* alpha, const char* beta, int32_t sets,
                            double* populations) {
  tim_section("Numerical Integration", '-');
  Molecule* mol = mol_read(1, "Molecule");
  Grid* grid = grid_read(1, "Grid");
  Basis* fit = bas_read(1, "Basis2", mol);
  // Must precede the walk below, which is handed the atom extents of this basis.
  bas_compute_extents(fit, grid->cutoff[0]);
  const int32_t N = mol->natom;
  const int64_t m = fit->nfunc;
  // promolecule, then the alpha sets, then the beta sets (broadcast)
  std::vector<double> c(static_cast<size_t>((1 + 2 * sets) * m), 0.0);
  if (run_state.master) {
    rec_read(promolecule, 0, c.data(), 8 * m);
    rec_read(alpha, 0, c.data() + m, 8 * sets * m);
    rec_read(beta, 0, c.data() + (1 + sets) * m, 8 * sets * m);
  }
  msg_transfer(c.data(), static_cast<int32_t>(c.size()), 2, 0, 'b');
  // Q[s N + A] alpha, then Q[(sets + s) N + A] beta
  std::vector<double> Q(2 * static_cast<size_t>(sets) * N, 0.0);
  std::vector<double> sphere(kGridSphereBufferBytes / 8), values(static_cast<size_t>(m) + 1), rho0(N);
  std::vector<int32_t> list(N + 1), index(static_cast<size_t>(m) + 1), offsets(N + 1);
  int32_t node = 0, nodes = 1;
  grid_point_share(&node, &nodes);
  grid_walk_shells(grid, fit->xyz, fit->atom_extent, N, 1, sphere.data(), list.data(), [&](const GridShell& sh) {
    // Points are dealt out in turn: with 4 nodes, node 1 takes points 1, 5, 9 of each shell.
    for (int32_t i = node; i < sh.count; i += nodes) {
      const double* p = sh.points + 3 * int64_t{i};
      grid_basis_values(fit, p, sh.list, values.data(), index.data(), offsets.data());
      double total = 0.0;
      for (int32_t b = 0; b < sh.n; ++b) {
        double r = 0.0;
        // The offsets bracket the functions of the b-th listed atom, so the partial sum is that
        // atom's promolecule density and the running total is the denominator of the share.
        for (int32_t k = offsets[b]; k < offsets[b + 1]; ++k) r += c[index[k]] * values[k];
        rho0[b] = r;
        total += r;
      }
      // Far from all atoms no listed function may contribute; skipping the point avoids a division
      // by zero.
      if (total <= 0.0) continue;
      const double f = sh.weights[i] * rho0[sh.own] / total;
      const int32_t n = offsets[sh.n];
      for (int32_t s = 0; s < 2 * sets; ++s) {
        // Row s of Q pairs with vector 1 + s of c because vector 0 is the promolecule. With sets =
        // 2, s = 0, 1 are alpha and s = 2, 3 are beta.
        const double* v = c.data() + (1 + s) * m;
        double r = 0.0;
        for (int32_t k = 0; k < n; ++k) r += v[index[k]] * values[k];
        Q[static_cast<size_t>(s) * N + sh.atom] += f * r;
      }
    }
  });
  msg_transfer(Q.data(), static_cast<int32_t>(Q.size()), 2, 0, '+');
  if (run_state.master) {
    const double* Qa = Q.data();
    const double* Qb = Q.data() + static_cast<size_t>(sets) * N;
    std::printf("\n Atomic partitions of the density:\n   atom    charge    spin\n");
    for (int32_t A = 0; A < N; ++A) {
      const int32_t Z = mol->atomic_number[A] < 0 ? -mol->atomic_number[A] : mol->atomic_number[A];
      std::printf(" %3d %2s", A + 1, mol_element_symbol(Z));
      for (int32_t s = 0; s < sets; ++s) {
        double a = Qa[A], b = Qb[A];
        // Later sets are changes on top of set 0. For a nuclear charge of 8 with a = 4.3 and b =
        // 4.1 after this addition, the line shows charge -0.4 and spin 0.2.
        if (s > 0) a += Qa[s * N + A], b += Qb[s * N + A];
        std::printf("  %8.4lf  %8.4lf", mol->charge[A] - a - b, a - b);
      }
      std::printf("\n");
    }
    std::printf("  total");
    for (int32_t s = 0; s < sets; ++s) {
      double electrons = 0.0, spin = 0.0;
      for (int32_t A = 0; A < N; ++A) {
        electrons += Qa[s * N + A] + Qb[s * N + A];
        spin += Qa[s * N + A] - Qb[s * N + A];
      }
      std::printf("  %8.4lf  %8.4lf", electrons, spin);
    }
    std::printf("\n");
    if (populations) vec_copy(populations, Q.data(), static_cast<int64_t>(Q.size()));
  }
  mem_release(mol);
  tim_section("Numerical Integration", '+');
}

}  // namespace kelvane
