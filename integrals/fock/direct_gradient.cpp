// Integral-direct Hartree-Fock gradient: one-electron, repulsion and field
// terms, then the two-electron term over atom-pair loops of shell quartets
// screened by the estimates times products of density block norms.
#include "integrals/fock/direct_gradient.h"

#include <cmath>
#include <cstdio>

#include "integrals/drivers/nuclear_attraction.h"
#include "integrals/drivers/one_electron_gradients.h"
#include "integrals/fock/direct_coulomb_exchange.h"
#include "integrals/fock/direct_groups.h"
#include "integrals/fock/direct_pair_lists.h"
#include "integrals/fock/nuclear_repulsion.h"
#include "integrals/two_electron/hermite_coulomb_lists.h"
#include "integrals/two_electron/pair_list.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "integrals/drivers/ecp_drivers.h"
#include "molecule/ecp.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The timer calls for the two-electron part are split between two functions, so both take the
// section name from this constant and cannot drift apart.
constexpr const char* kOneElectron = "One-Electron Gradient";
constexpr const char* kTwoElectron = "Two-Electron Gradient";

}  // namespace

// Adds the closed-shell two-particle density of one shell quartet to `out`, with a slowest and d
// fastest. The six inputs are blocks of one spin's density, each with its second index fastest.
// The caller must clear `out` first, because the values are added to what is there.
void jk_gradient_block_pair_density(double* out, const double* cd, const double* ab, const double* bd,
                                    const double* bc, const double* ad, const double* ac, int32_t nd, int32_t nc,
                                    int32_t nb, int32_t na) {
  for (int32_t a = 0; a < na; ++a)
    for (int32_t b = 0; b < nb; ++b) {
      const double dab = ab[a * nb + b];
      for (int32_t c = 0; c < nc; ++c) {
        const double dac = ac[a * nc + c], dbc = bc[b * nc + c];
        // With nb = 3, nc = 1 and nd = 3, the element a = 1, b = 2, c = 0, d = 1 lands at ((1*3 +
        // 2)*1 + 0)*3 + 1 = 16, the order the derivative blocks use.
        double* o = out + ((static_cast<int64_t>(a) * nb + b) * nc + c) * nd;
        for (int32_t d = 0; d < nd; ++d) {
          const double coulomb = 8 * dab * cd[c * nd + d];
          const double ex1 = 2 * dac * bd[b * nd + d];
          const double ex2 = 2 * ad[a * nd + d] * dbc;
          // Each half term is applied twice, so the sum is 16 ab cd - 4 ac bd - 4 ad bc. Folding
          // the pairs into single updates may round differently in the last bits.
          double g = o[d];
          g += coulomb;
          g += coulomb;
          g -= ex1;
          g -= ex1;
          g -= ex2;
          g -= ex2;
          o[d] = g;
        }
      }
    }
}

// Open-shell counterpart with the same output layout. The input blocks interleave the spins, alpha
// at even and beta at odd positions, hence the factor 2 in every index. With equal spin densities
// it reduces to the closed-shell formula: if all elements are 1, both give 8, here 4*2*2 - 2*4 and
// there 16 - 4 - 4.
void jk_gradient_block_pair_density_uhf(double* out, const double* cd, const double* ab, const double* bd,
                                        const double* bc, const double* ad, const double* ac, int32_t nd,
                                        int32_t nc, int32_t nb, int32_t na) {
  for (int32_t a = 0; a < na; ++a)
    for (int32_t b = 0; b < nb; ++b) {
      const double* pab = ab + 2 * (a * nb + b);
      const double tab = pab[0] + pab[1];
      for (int32_t c = 0; c < nc; ++c) {
        const double* pac = ac + 2 * (a * nc + c);
        const double* pbc = bc + 2 * (b * nc + c);
        double* o = out + ((static_cast<int64_t>(a) * nb + b) * nc + c) * nd;
        for (int32_t d = 0; d < nd; ++d) {
          const double* pcd = cd + 2 * (c * nd + d);
          const double* pbd = bd + 2 * (b * nd + d);
          const double* pad = ad + 2 * (a * nd + d);
          // Exchange couples equal spins only, so alpha and beta products are formed separately,
          // while the Coulomb part below uses the spin-summed densities.
          const double exchange = pac[0] * pbd[0] + pad[0] * pbc[0] + (pac[1] * pbd[1] + pad[1] * pbc[1]);
          o[d] += 4 * tab * (pcd[0] + pcd[1]) - 2 * exchange;
        }
      }
    }
}

// Walks the shell quartets of the atom pairs this node owns, builds the density block of each one
// and contracts it with the derivative integrals. The result is added to `gradient`, which
// therefore holds only this node's share until the caller sums over the nodes.
void jk_direct_two_electron_gradient_blocks(AtomBasis* const* atom_basis, const double* centres, double* gradient,
                                            const double* densities, const double* estimates, const double* norms,
                                            const int32_t* sizes, const int32_t* offsets,
                                            const int32_t* first_shell, const int32_t* owners, int64_t* blocks,
                                            int64_t* integrals, int32_t natoms, int32_t nshells,
                                            int32_t closed_shell, double threshold) {
  const int32_t own = run_state.node;
  const int64_t ns = nshells;
  const int64_t npairs = ns * (ns + 1) / 2;
  const int64_t nd = closed_shell ? 1 : 2;
  int64_t largest = 0;
  for (int32_t s = 0; s < nshells; ++s)
    if (sizes[s] > largest) largest = sizes[s];
  // The scratch block is sized for four shells of the largest size, so one allocation serves every
  // quartet; 6 functions would need 1296 doubles.
  const int64_t s4 = largest * largest * largest * largest;
  // the two-particle density block (the derivative blocks come with each quartet)
  double* gamma = mem_take(s4 + 1);
  const double E = vec_max_abs(estimates, npairs);
  const double N = vec_max_abs(norms, npairs);
  const double pair_threshold = threshold / (8 * E * N);
  const double* dens[6];

  // The gradient is quadratic in the density, so the screening weight multiplies norms in the same
  // three pairings as the density block: one Coulomb and two exchange. The Fock build, linear in
  // the density, adds norms instead.
  const auto weight = [](const QuartetNorms& n) { return n.ab * n.cd + n.bd * n.ac + n.bc * n.ad; };
  jk_direct_group_quartets(
      atom_basis, centres, estimates, norms, sizes, first_shell, owners, own, blocks + own, integrals + own, natoms,
      pair_threshold, threshold, 1, weight, [&](const DirectQuartet& q, const double* deriv) {
        const int32_t sa = q.sa, sb = q.sb, sc = q.sc, sd = q.sd;
        const int64_t count = q.count;
        // This order must match the kernels' parameters: cd, ab, bd, bc, ad, ac. The offsets form
        // a full square table, so with 10 shells the pair (3, 7) reads entry 37 and (7, 3) entry
        // 73.
        const int32_t pairs[6][2] = {{sc, sd}, {sa, sb}, {sb, sd}, {sb, sc}, {sa, sd}, {sa, sc}};
        for (int k = 0; k < 6; ++k) dens[k] = densities + nd * offsets[pairs[k][0] * ns + pairs[k][1]];
        vec_fill(gamma, 0.0, count);
        if (closed_shell)
          jk_gradient_block_pair_density(gamma, dens[0], dens[1], dens[2], dens[3], dens[4], dens[5], q.size_d,
                                         q.size_c, q.size_b, q.size_a);
        else
          jk_gradient_block_pair_density_uhf(gamma, dens[0], dens[1], dens[2], dens[3], dens[4], dens[5], q.size_d,
                                             q.size_c, q.size_b, q.size_a);
        // Scaling the density block once has the effect of scaling all twelve derivative blocks.
        if (q.factor != 1.0) vec_scale(gamma, q.factor, count);
        // the derivative blocks [a][b][c][d] with d fastest (bra (D, C), ket
        // (B, A)): 0-2 go to D, 3-5 to C, 6-8 to B, 9-11 to A
        double* targets[4] = {gradient + 3 * q.D, gradient + 3 * q.C, gradient + 3 * q.B, gradient + 3 * q.A};
        // k / 3 picks the centre and k % 3 the axis, so k = 7 adds to the y component of atom B.
        // Centres on the same atom share a target, and their contributions simply add up.
        for (int k = 0; k < 12; ++k) targets[k / 3][k % 3] += vec_dot(gamma, deriv + k * count, count);
      });
  mem_release(gamma);
}

// Collective. Adds the two-electron term to the gradient already stored in the record `gradient`,
// so that record must exist beforehand, and calling this twice counts the term twice.
void jk_direct_two_electron_gradient(const char* molecule, const char* basis, const char* gradient,
                                     const char* density_alpha, const char* density_beta, const char* estimates,
                                     int64_t* blocks, int64_t* integrals, int32_t closed_shell, double threshold) {
  tim_section(kTwoElectron, '-');
  const bool master = run_state.master != 0;
  Molecule* mol = mol_read(1, molecule);
  const Basis* bas = bas_read(1, basis, mol);
  const int32_t ns = bas->nshell, natoms = bas->natom;
  const int64_t n = bas->nfunc, m = n * (n + 1) / 2, n2 = n * n;
  const int64_t n3 = 3 * static_cast<int64_t>(natoms);
  const int32_t nd = closed_shell ? 1 : 2;

  const DirectWork w = jk_direct_take_work(bas);
  // the gradient, the interleaved density sets, a packed read buffer
  double* g = mem_take(n3 + nd * n2 + m);
  double* dens = g + n3;
  double* packed = dens + nd * n2;
  // Only the master starts from the stored gradient. The sum over the nodes would otherwise count
  // the earlier terms once per node.
  if (master) rec_read(gradient, 0, g, 8 * n3);
  else vec_fill(g, 0.0, n3);

  // Fills the densities, estimates and norms that the quartet loop reads, so it has to come first;
  // `packed` is only its read buffer.
  jk_direct_prepare(bas, density_alpha, density_beta, estimates, nd, w, dens, packed, blocks, integrals, threshold);
  jk_direct_two_electron_gradient_blocks(bas->blocks, bas->xyz, g, dens, w.est, w.norms, w.sizes, w.offsets,
                                         bas->atom_shell_offset, w.owners, blocks, integrals, natoms, ns,
                                         closed_shell, threshold);
  jk_direct_gather_counts(blocks, integrals);
  msg_transfer(g, static_cast<int32_t>(n3), 2, 0, '+');
  if (master) rec_write(gradient, 0, g, 8 * n3);
  mem_release(mol);  // with the basis and every work array behind it
  tim_section(kTwoElectron, '+');
}

// Collective. The master gathers the repulsion, one-electron and field terms in G and stores them;
// the two-electron routine then reads that record back and adds its part. For a closed shell
// `density_alpha` is the density of one spin, doubled below where the total is needed.
void jk_direct_hf_gradient(const char* molecule, const char* basis, const char* ecp, const char* density_alpha,
                           const char* density_beta, const char* weighted_density, const char* gradient,
                           const double* field, int32_t closed_shell, double threshold) {
  const bool master = run_state.master != 0;
  Molecule* mol = mol_read(1, molecule);
  const Basis* bas = bas_read(1, basis, mol);
  const int32_t N = mol->natom;
  AtomPotential* potentials = nullptr;
  int32_t kind = 0;
  if (ecp != nullptr) {
    const int32_t bytes = 840 * N;
    potentials = mem_take<AtomPotential>(N);
    if (master) rec_read(ecp, 0, potentials, bytes);
    msg_transfer(potentials, bytes, 0, 0, 'b');
    // The first atom's entry decides for the whole molecule: negative selects the kinetic
    // correction, positive the local and semilocal ECP terms, and zero neither.
    kind = N > 0 ? potentials[0].kind : 0;
  }
  const int64_t n3 = 3 * static_cast<int64_t>(N);
  const int64_t P = static_cast<int64_t>(bas->nfunc) * (bas->nfunc + 1) / 2;

  // G the gradient, S the forces on the nuclei of the attraction term (unused)
  double* G = nullptr;
  double* S = nullptr;
  if (master) {
    G = mem_take(2 * n3);
    S = G + n3;
    jk_nuclear_repulsion(G, nullptr, mol->xyz, mol->charge, N);
    vec_copy(S, G, n3);
  }
  tim_section(kOneElectron, '0');
  double* matrix = nullptr;
  if (master) {
    // An open shell needs a second packed matrix behind the first to read the beta density into;
    // with 10 functions that makes 110 doubles instead of 55.
    matrix = mem_take((closed_shell ? 1 : 2) * P);
    rec_read(weighted_density, 0, matrix, 8 * P);
  }
  // Must run before the density is read, since the same buffer still holds the weighted density
  // here.
  intd_overlap_gradient(G, matrix, bas, threshold);
  if (master) {
    // the total density P
    rec_read(density_alpha, 0, matrix, 8 * P);
    if (closed_shell) {
      vec_scale(matrix, 2.0, P);
    } else {
      rec_read(density_beta, 0, matrix + P, 8 * P);
      vec_axpy(matrix, matrix + P, 1.0, P);
    }
  }
  intd_kinetic_gradient(G, matrix, bas, threshold);
  if (kind < 0) oei_kinetic_correction_gradient(G, matrix, bas, potentials, threshold);
  intd_nuclear_attraction_gradient(G, S, matrix, bas, mol, threshold);
  if (kind > 0) {
    oei_ecp_local_gradient(G, matrix, bas, potentials);
    oei_ecp_semilocal_gradient(G, matrix, bas, potentials);
  }

  double F[3] = {0, 0, 0};
  if (master) vec_copy(F, field, 3);
  // `field` is read on the master only. The broadcast lets every node take the same branch below,
  // where the dipole derivatives are called on all nodes.
  msg_transfer(F, 3, 2, 0, 'b');
  if (std::fmax(std::fmax(std::fabs(F[0]), std::fabs(F[1])), std::fabs(F[2])) != 0.0) {
    double* dipole = master ? mem_take(3 * n3) : nullptr;
    intd_dipole_derivatives(dipole, matrix, bas, threshold);
    if (master) {
      vec_matrix_vector(dipole, F, G, static_cast<int32_t>(n3), 3, 1, -1.0, 1.0);
      vec_rank_update(G, F, mol->charge, 3, N, 1, 1.0, 1.0);
    }
  }
  tim_section(kOneElectron, 'r');

  tim_section(kTwoElectron, '0');
  // The record has to be written before the release, which frees G, and before the two-electron
  // call, which reads it.
  if (master) rec_write(gradient, 0, G, 8 * n3);
  mem_release(mol);  // with the basis, the ECP entries and the work arrays

  const int32_t nodes = run_state.nodes;
  // Two arrays of nodes + 1 entries, the last for the totals; with 4 nodes `integrals` starts at
  // entry 5 of 10. The counts are dropped afterwards.
  int64_t* blocks = mem_take<int64_t>(2 * (static_cast<int64_t>(nodes) + 1));
  int64_t* integrals = blocks + nodes + 1;
  // The estimates come from the record "QNN", which nothing here writes, so it must exist before
  // this call.
  jk_direct_two_electron_gradient(molecule, basis, gradient, density_alpha, density_beta, "QNN", blocks, integrals,
                                  closed_shell, threshold);
  mem_release(blocks);
  tim_section(kTwoElectron, 'r');
}

}  // namespace kelvane
