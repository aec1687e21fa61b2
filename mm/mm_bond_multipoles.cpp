// Multipoles that point along the bonds and the pair-list directions of an
// atom, shaped like the field of a unit charge at the partner, with the
// derivatives of E = phi . M.
#include <vector>

#include "mm/mm0_kernels.h"
#include "mm/mm_data.h"
#include "mm/mm_kernels.h"
#include "mm/mm_terms.h"

namespace kelvane {

namespace {

// Null pointers switch the matching terms off, and which outputs are set decides the derivative
// order that is computed. Each output is added to, so the caller supplies the starting values. The
// wrappers fill the struct by position, so the order of the fields matters.
struct BondMultipoleOutputs {
  double* M;
  // Row 3 * atom + c for the coordinate, column for the multipole component; a row is as long as
  // the packed vector of all atoms.
  double* dMdR;
  double* gradient;
  double* hessian;
  const double* phi;
  double* dEds;
  // Row 3 * atom + c, column the atom whose s is varied, n columns per row; dsdR is laid out the
  // same way.
  double* d2EdsdR;
  const double* s;
  const double* dsdR;
};

// One pass over both partner lists of every atom for the "pb" (strength
// columns c1..c3 then c1s..c3s) or "vb" (c1..c3) rows.
// With nodes > 1 only the multipole atoms this node owns (the k-th atom of
// degree above 0 belongs to node k mod nodes).
int32_t bond_multipoles(const BondMultipoleOutputs& o, int32_t kind, const double* positions,
                        const int32_t* classes, const int32_t* degrees, const int32_t* bond_partners,
                        const int32_t* bond_positions, const int32_t* pair_partners,
                        const int32_t* bond_offsets, const int32_t* pair_offsets, const MmData* mmdata,
                        int32_t n, int32_t nodes = 1, int32_t node = 0) {
  const bool pb = kind == kMmRowPb;
  const int32_t a_column = pb ? 6 : 3;
  // The highest derivative asked for sets the number of blocks: 1 for values, 4 with first and 10
  // with second derivatives. M and dEds alone need no position derivatives.
  const int32_t order = o.hessian ? 2 : (o.gradient || o.dMdR || o.d2EdsdR) ? 1 : 0;
  // The offsets run over all atoms, owned or not, so each node addresses the same packed layout.
  std::vector<int64_t> offset(n + 1, 0);
  for (int32_t i = 0; i < n; ++i) offset[i + 1] = offset[i] + mm_multipole_components(degrees[i]);
  const int64_t T = offset[n];
  const int64_t n3 = 3 * static_cast<int64_t>(n);
  // Up to 10 blocks (value, three first and six second derivatives) of up to 15 components, 3 + 5
  // + 7 for degrees 1 to 3. Degrees must therefore not exceed 3.
  double D[10 * 15];
  double Ds[10 * 15];  // D weighted with c_ls (pb)
  int32_t rank = -1;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t L = degrees[i];
    if (L <= 0) continue;
    // rank counts atoms of degree above 0, not atom indices: degrees 2, 0, 1 on two nodes give
    // atom 0 to node 0 and atom 2 to node 1.
    if (++rank % nodes != node) continue;
    const int32_t m = mm_multipole_components(L);
    const int32_t ci = classes[i];
    const double* Ri = positions + 3 * i;
    for (int32_t pass = 0; pass < 2; ++pass) {
      const int32_t* partners = pass == 0 ? bond_partners : pair_partners;
      const int32_t* offsets = pass == 0 ? bond_offsets : pair_offsets;
      for (int32_t e = offsets[i]; e < offsets[i + 1]; ++e) {
        const int32_t j = partners[e];
        const int32_t cj = classes[j];
        // A bonded partner selects its row by bond position as well as by the two classes, the
        // pair list by position 0. Without a row the partner contributes nothing.
        const double* row = mm_pair_row(mmdata, kind, ci, cj, pass == 0 ? bond_positions[e] : 0);
        if (!row) continue;
        const int32_t k = mm_row_integers(mmdata, kind, row)[0];
        double a = 0.0, r0 = 0.0, rc = 0.0;
        int32_t damping = 4;
        // k = 1 leaves a, r0 and rc at zero and needs no Fa rows. Other values need the rows of
        // both classes, because rc is the mean of their entries.
        if (k != 1) {
          const double* fi = mm_class_row(mmdata, kMmRowFa, ci);
          const double* fj = mm_class_row(mmdata, kMmRowFa, cj);
          // The atom without a row is returned as -1 - index, which keeps atom 0 distinct from
          // success: atom 0 gives -1, atom 4 gives -5. Contributions added before this point stay
          // in the outputs.
          if (!fi || !fj) return -1 - (fi ? j : i);
          damping = 3;
          a = row[a_column];
          r0 = row[a_column + 1];
          rc = 0.5 * (fi[5] + fj[5]);
        }
        const double* Rj = positions + 3 * j;
        const int32_t nb = order == 0 ? 1 : order == 1 ? 4 : 10;
        // Blocks follow each other at stride m, not 15. The pb strengths depend on s_i, so they
        // are left out here and applied below.
        mm_multipole_charge_blocks(D, Ri, Rj, pb ? nullptr : row, a, r0, rc, damping, L, order);
        if (pb) {
          // Strength k_l = c_l + s_i c_ls per degree; Ds keeps D times c_ls.
          const double si = o.s ? o.s[i] : 0.0;
          // The derivative blocks are scaled too, with s_i held fixed. Degree l fills components
          // l^2 - 1 to (l + 1)^2 - 2, as there is no l = 0 term: 0-2, 3-7 and 8-14.
          for (int32_t b = 0; b < nb; ++b)
            for (int32_t l = 1; l <= L; ++l)
              for (int32_t c = l * l - 1; c < (l + 1) * (l + 1) - 1; ++c) {
                // The unscaled value has to be read before D is overwritten, since both products
                // use it.
                const double v = D[b * m + c];
                Ds[b * m + c] = row[2 + l] * v;
                D[b * m + c] = (row[l - 1] + si * row[2 + l]) * v;
              }
        }
        const int64_t oi = offset[i];
        if (o.M)
          for (int32_t c = 0; c < m; ++c) o.M[oi + c] += D[c];
        const double* phi = o.phi ? o.phi + oi : nullptr;
        auto contract = [&](const double* block) {
          double x = 0.0;
          for (int32_t c = 0; c < m; ++c) x += block[c] * phi[c];
          return x;
        };
        // The partner gets the opposite of the gradient on i. It may belong to another node, so
        // with nodes > 1 the full gradient is the sum over the nodes.
        if (o.gradient && phi)
          for (int32_t c = 0; c < 3; ++c) {
            const double g = contract(D + (1 + c) * m);
            o.gradient[3 * i + c] += g;
            o.gradient[3 * j + c] -= g;
          }
        // At second order the ii and jj blocks are equal and the ij block is their negative. These
        // terms hold s fixed; the mixed ones go to d2EdsdR.
        if (o.hessian && phi) {
          double h[6];
          for (int32_t c = 0; c < 6; ++c) h[c] = contract(D + (4 + c) * m);
          mm0_hess_add_sym_block_scaled(o.hessian, h, 1.0, i, i);
          mm0_hess_add_sym_block_scaled(o.hessian, h, 1.0, j, j);
          mm0_hess_add_sym_block_scaled(o.hessian, h, -1.0, i, j);
        }
        if (o.dMdR)
          for (int32_t c = 0; c < 3; ++c) {
            // The row index is widened first because the product outgrows 32 bits: 10000 atoms of
            // degree 3 give 30000 x 150000 = 4.5e9 elements.
            double* ri = o.dMdR + (3 * static_cast<int64_t>(i) + c) * T + oi;
            double* rj = o.dMdR + (3 * static_cast<int64_t>(j) + c) * T + oi;
            for (int32_t x = 0; x < m; ++x) {
              ri[x] += D[(1 + c) * m + x];
              rj[x] -= D[(1 + c) * m + x];
            }
          }
        if (!pb) continue;
        // The multipole of atom i is linear in s_i, so this derivative is phi contracted with the
        // c_ls part, and no second derivative in s arises.
        if (o.dEds && phi) o.dEds[i] += contract(Ds);
        if (o.d2EdsdR && phi)
          for (int32_t c = 0; c < 3; ++c) {
            const double g = contract(Ds + (1 + c) * m);
            o.d2EdsdR[(3 * static_cast<int64_t>(i) + c) * n + i] += g;
            o.d2EdsdR[(3 * static_cast<int64_t>(j) + c) * n + i] -= g;
          }
        // Chain rule: the terms above are dM/dR at fixed s. Here dM/ds_i times ds_i/dR is added
        // for each coordinate r, not just those of i and j, as s_i may depend on other atoms.
        if (o.dMdR && o.dsdR)
          for (int64_t r = 0; r < n3; ++r) {
            const double w = o.dsdR[r * n + i];
            if (w == 0.0) continue;
            double* dst = o.dMdR + r * T + oi;
            for (int32_t x = 0; x < m; ++x) dst[x] += w * Ds[x];
          }
      }
    }
  }
  return 0;
}

}  // namespace

// Returns 0 or the negative atom code of bond_multipoles. Without phi the gradient, hessian, dEds
// and d2EdsdR stay untouched, and a null s counts as zero.
int32_t mm_bond_multipoles_pb(double* M, double* dMdR, double* gradient, double* hessian,
                              const double* phi, double* dEds, double* d2EdsdR, const double* s,
                              const double* dsdR, const double* positions, const int32_t* classes,
                              const int32_t* degrees, const int32_t* bond_partners,
                              const int32_t* bond_positions, const int32_t* pair_partners,
                              const int32_t* bond_offsets, const int32_t* pair_offsets,
                              const MmData* mmdata, int32_t n) {
  const BondMultipoleOutputs o{M, dMdR, gradient, hessian, phi, dEds, d2EdsdR, s, dsdR};
  return bond_multipoles(o, kMmRowPb, positions, classes, degrees, bond_partners, bond_positions,
                         pair_partners, bond_offsets, pair_offsets, mmdata, n);
}

// dMdR follows hessian in this signature but comes second in the struct, so the initialiser
// reorders them.
int32_t mm_bond_multipoles_vb(double* M, double* gradient, double* hessian, double* dMdR,
                              const double* phi, const double* positions, const int32_t* classes,
                              const int32_t* degrees, const int32_t* bond_partners,
                              const int32_t* bond_positions, const int32_t* pair_partners,
                              const int32_t* bond_offsets, const int32_t* pair_offsets,
                              const MmData* mmdata, int32_t n) {
  const BondMultipoleOutputs o{M, dMdR, gradient, hessian, phi, nullptr, nullptr, nullptr, nullptr};
  return bond_multipoles(o, kMmRowVb, positions, classes, degrees, bond_partners, bond_positions,
                         pair_partners, bond_offsets, pair_offsets, mmdata, n);
}

// Works in one of two modes: without gradient it builds M from s, with gradient it leaves M alone
// and contracts psi into gradient and dE/ds, which is added to u.
int32_t mm_eval_bond_multipoles_parallel(double* M, const double* psi, double* gradient, double* u, const double* s,
                                         const double* positions, const int32_t* classes, const int32_t* degrees,
                                         const MmNeighbours& lists, const MmData* mmdata, int32_t n, int32_t nodes,
                                         int32_t node) {
  // A count of 0 would make the ownership test divide by zero.
  if (nodes < 1) nodes = 1;
  if (!gradient && M) {
    int64_t total = 0;
    for (int32_t i = 0; i < n; ++i) total += mm_multipole_components(degrees[i]);
    // The components of all atoms are cleared, not just the owned ones, so that the vectors of the
    // nodes can be added up.
    for (int64_t c = 0; c < total; ++c) M[c] = 0.0;
  }
  const BondMultipoleOutputs o{gradient ? nullptr : M, nullptr, gradient, nullptr, gradient ? psi : nullptr,
                               gradient ? u : nullptr, nullptr, s, nullptr};
  return bond_multipoles(o, kMmRowPb, positions, classes, degrees, lists.bond_partners, lists.bond_positions,
                         lists.pair_partners, lists.bond_offsets, lists.pair_offsets, mmdata, n, nodes, node);
}

// psi takes the place of the multipole output and M that of phi, so one pass can give both the
// field and the gradient of psi . M. Neither output is cleared here.
int32_t mm_eval_bond_fields_parallel(double* psi, double* gradient, const double* M, const double* positions,
                                     const int32_t* classes, const int32_t* degrees, const MmNeighbours& lists,
                                     const MmData* mmdata, int32_t n, int32_t nodes, int32_t node) {
  if (nodes < 1) nodes = 1;
  const BondMultipoleOutputs o{psi, nullptr, gradient, nullptr, M, nullptr, nullptr, nullptr, nullptr};
  return bond_multipoles(o, kMmRowVb, positions, classes, degrees, lists.bond_partners, lists.bond_positions,
                         lists.pair_partners, lists.bond_offsets, lists.pair_offsets, mmdata, n, nodes, node);
}

}  // namespace kelvane
