// Integral-direct exact exchange of the four-index Kohn-Sham code: the
// quartet loop, screening and pair lists of the direct Coulomb-exchange
// build, with the exchange fold of any number of densities, the attenuated
// operators and the exchange gradient.
#include <algorithm>
#include <cmath>

#include "integrals/fock/direct_coulomb_exchange.h"
#include "integrals/fock/direct_groups.h"
#include "integrals/fock/direct_pair_lists.h"
#include "integrals/fock/ks_two_electron.h"
#include "integrals/fock/shell_blocks.h"
#include "integrals/two_electron/hermite_coulomb_lists.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/quartet_derivatives.h"
#include "integrals/two_electron/quartets.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Row form of the fold: for fixed (a, b, c) the d index runs along rows of
// the (b, d) and (a, d) blocks; the (b, c) and (a, c) updates are summed
// along the row and added once. S sets and ND row length fixed when
// positive (the rows of s, p and d shells are 1, 3 and 5 long: a fixed
// length unrolls them; the sums are the same in the same order). The (c d)
// block of each (a b) lies in one piece, `row` doubles after the last;
// Scaled: each value enters times `factor` (the product a scaled copy
// would hold).
template <bool Scaled, int S, int ND>
void fold_rows(const double* values, int64_t row, double factor, const double* d_bd, const double* d_bc,
               const double* d_ad, const double* d_ac, double* k_bd, double* k_bc, double* k_ad, double* k_ac,
               int32_t runtime_nd, int32_t nc, int32_t nb, int32_t na, int32_t runtime_sets) {
  const int64_t sets = S > 0 ? S : runtime_sets;
  const int32_t nd = ND > 0 ? ND : runtime_nd;
  // from the end of one (c d) block to the start of the next
  const int64_t gap = row - static_cast<int64_t>(nc) * nd;
  const double* v = values;
  for (int32_t a = 0; a < na; ++a)
    for (int32_t b = 0; b < nb; ++b, v += gap) {
      const double* dbd = d_bd + sets * static_cast<int64_t>(b) * nd;
      const double* dad = d_ad + sets * static_cast<int64_t>(a) * nd;
      double* kbd = k_bd + sets * static_cast<int64_t>(b) * nd;
      double* kad = k_ad + sets * static_cast<int64_t>(a) * nd;
      for (int32_t c = 0; c < nc; ++c, v += nd) {
        const int64_t ac = sets * (static_cast<int64_t>(a) * nc + c), bc = sets * (static_cast<int64_t>(b) * nc + c);
        for (int64_t s = 0; s < sets; ++s) {
          const double dac = d_ac[ac + s], dbc = d_bc[bc + s];
          double x_bc = 0.0, x_ac = 0.0;
          for (int32_t d = 0; d < nd; ++d) {
            const double V = Scaled ? factor * v[d] : v[d];
            const int64_t at = sets * d + s;
            kbd[at] -= V * dac;
            kad[at] -= V * dbc;
            x_bc += V * dad[at];
            x_ac += V * dbd[at];
          }
          k_bc[bc + s] -= x_bc;
          k_ac[ac + s] -= x_ac;
        }
      }
    }
}

// The arguments of fold_rows after its template arguments.
struct FoldArguments {
  const double* values;
  int64_t row;
  double factor;
  const double *d_bd, *d_bc, *d_ad, *d_ac;
  double *k_bd, *k_bc, *k_ad, *k_ac;
  int32_t nd, nc, nb, na, sets;
};

template <bool Scaled, int S, int ND>
[[gnu::always_inline]] inline void fold_with(const FoldArguments& f) {
  fold_rows<Scaled, S, ND>(f.values, f.row, f.factor, f.d_bd, f.d_bc, f.d_ad, f.d_ac, f.k_bd, f.k_bc, f.k_ad, f.k_ac,
                           f.nd, f.nc, f.nb, f.na, f.sets);
}

// fold_rows with one or two sets and the row lengths of s, p and d shells
// fixed (the choice made in line: most folds are of a few values).
template <bool Scaled>
[[gnu::always_inline]] inline void fold_fixed(const FoldArguments& f) {
  if (f.sets != 1 && f.sets != 2) return fold_with<Scaled, 0, 0>(f);
  const bool one = f.sets == 1;
  if (f.nd == 1) return one ? fold_with<Scaled, 1, 1>(f) : fold_with<Scaled, 2, 1>(f);
  if (f.nd == 3) return one ? fold_with<Scaled, 1, 3>(f) : fold_with<Scaled, 2, 3>(f);
  if (f.nd == 5) return one ? fold_with<Scaled, 1, 5>(f) : fold_with<Scaled, 2, 5>(f);
  one ? fold_with<Scaled, 1, 0>(f) : fold_with<Scaled, 2, 0>(f);
}

// factor 1 leaves every value as it is: no product to form
[[gnu::always_inline]] inline void fold_any(const FoldArguments& f) {
  if (f.factor == 1.0) fold_fixed<false>(f);
  else fold_fixed<true>(f);
}

int32_t largest_shell(const DirectWork& w, int32_t nshells) {
  int32_t largest = 0;
  for (int32_t s = 0; s < nshells; ++s)
    if (w.sizes[s] > largest) largest = w.sizes[s];
  return largest;
}

// The contracted quartet block of an attenuated operator: the primitive
// quartets of every record pair summed (the lists carry the contraction).
// blocks = 1 plain integrals, 12 first-derivative blocks.
void attenuated_quartet(double* out, double* scratch, const CoulombAttenuation* attenuation, const DirectQuartet& q,
                        int32_t blocks, double threshold) {
  const int32_t h = q.size_c * q.size_d, g = q.size_a * q.size_b;
  const int64_t size = static_cast<int64_t>(blocks) * h * g;
  vec_fill(out, 0.0, size);
  for (int32_t k = 0; k < q.nab_prims; ++k)
    for (int32_t b = 0; b < q.ncd_prims; ++b) {
      const int screened =
          blocks == 1 ? eri_primitive_quartet(scratch, attenuation, q.list_cd + b, q.list_ab + k, h, g, threshold)
                      : eri_primitive_quartet_deriv_blocks(scratch, attenuation, q.list_cd + b, q.list_ab + k, h, g,
                                                           threshold);
      if (!screened) vec_axpy(out, scratch, 1.0, size);
    }
}

// The node's quartets of the shared direct loop with their integrals in out:
// derivative 0 the plain block, 1 the twelve first-derivative blocks (lists
// of the first-derivative form), under the attenuated operator when given.
template <class Weight, class Visit>
void exchange_quartets(const Basis* basis, const DirectWork& w, const CoulombAttenuation* attenuation,
                       int32_t derivative, double* out, double* scratch, double threshold, Weight&& weight,
                       Visit&& visit) {
  int64_t blocks = 0, integrals = 0;
  jk_direct_atom_pair_quartets(
      basis->blocks, basis->xyz, w.est, w.sizes, basis->atom_shell_offset, w.owners, run_state.node, &blocks,
      &integrals, basis->natom, jk_direct_list_threshold(w, basis->nshell, threshold), threshold, derivative, weight,
      [&](const DirectQuartet& q) {
        const int32_t h = q.size_c * q.size_d, g = q.size_a * q.size_b;
        if (attenuation != nullptr)
          attenuated_quartet(out, scratch, attenuation, q, derivative ? 12 : 1, threshold);
        else if (derivative)
          eri_four_centre_hermite_gradient(out, q.list_cd, q.list_ab, q.ncd_prims, q.nab_prims, h, g, threshold);
        else
          eri_four_centre_hermite(out, q.list_cd, q.list_ab, q.ncd_prims, q.nab_prims, h, g, threshold);
        visit(q);
      });
}

}  // namespace

int64_t jk_direct_quartet_block_size(const DirectWork& w, int32_t nshells) {
  const int64_t l = largest_shell(w, nshells);
  return l * l * l * l;
}

double jk_direct_list_threshold(const DirectWork& w, int32_t nshells, double threshold) {
  const int64_t npairs = static_cast<int64_t>(nshells) * (nshells + 1) / 2;
  return threshold / (8 * vec_max_abs(w.est, npairs) * vec_max_abs(w.norms, npairs));
}

void jk_fold_exchange_block_rows(const double* values, int64_t row, double factor, const double* d_bd,
                                 const double* d_bc, const double* d_ad, const double* d_ac, double* k_bd,
                                 double* k_bc, double* k_ad, double* k_ac, int32_t nd, int32_t nc, int32_t nb,
                                 int32_t na, int32_t sets) {
  fold_any({values, row, factor, d_bd, d_bc, d_ad, d_ac, k_bd, k_bc, k_ad, k_ac, nd, nc, nb, na, sets});
}

void jk_fold_exchange_block_sets(const double* values, const double* d_bd, const double* d_bc, const double* d_ad,
                                 const double* d_ac, double* k_bd, double* k_bc, double* k_ad, double* k_ac,
                                 int32_t nd, int32_t nc, int32_t nb, int32_t na, int32_t sets) {
  fold_any({values, static_cast<int64_t>(nc) * nd, 1.0, d_bd, d_bc, d_ad, d_ac, k_bd, k_bc, k_ad, k_ac, nd, nc, nb,
            na, sets});
}

void jk_exchange_pair_density(double* G, const double* d_bd, const double* d_bc, const double* d_ad,
                              const double* d_ac, int32_t nd, int32_t nc, int32_t nb, int32_t na) {
  for (int32_t a = 0; a < na; ++a)
    for (int32_t b = 0; b < nb; ++b)
      for (int32_t c = 0; c < nc; ++c) {
        const double dac = d_ac[a * nc + c], dbc = d_bc[b * nc + c];
        for (int32_t d = 0; d < nd; ++d) *G++ -= 4 * (d_bd[b * nd + d] * dac + dbc * d_ad[a * nd + d]);
      }
}

void jk_exchange_pair_density_uhf(double* G, const double* d_bd, const double* d_bc, const double* d_ad,
                                  const double* d_ac, int32_t nd, int32_t nc, int32_t nb, int32_t na) {
  for (int32_t a = 0; a < na; ++a)
    for (int32_t b = 0; b < nb; ++b)
      for (int32_t c = 0; c < nc; ++c) {
        const double* dac = d_ac + 2 * (a * nc + c);
        const double* dbc = d_bc + 2 * (b * nc + c);
        for (int32_t d = 0; d < nd; ++d) {
          const double* dbd = d_bd + 2 * (b * nd + d);
          const double* dad = d_ad + 2 * (a * nd + d);
          *G++ -= 2 * (dbd[0] * dac[0] + dbc[0] * dad[0] + (dbd[1] * dac[1] + dbc[1] * dad[1]));
        }
      }
}

void jk_exchange_quartet_pair_density(double* gamma, const double* densities, const int32_t* offsets, int32_t ns,
                                      const DirectQuartet& q, int32_t restricted, double factor) {
  const int64_t nd = restricted ? 1 : 2;
  const auto at = [&](int32_t x, int32_t y) { return densities + nd * offsets[static_cast<int64_t>(x) * ns + y]; };
  vec_fill(gamma, 0.0, q.count);
  if (restricted)
    jk_exchange_pair_density(gamma, at(q.sb, q.sd), at(q.sb, q.sc), at(q.sa, q.sd), at(q.sa, q.sc), q.size_d, q.size_c,
                             q.size_b, q.size_a);
  else
    jk_exchange_pair_density_uhf(gamma, at(q.sb, q.sd), at(q.sb, q.sc), at(q.sa, q.sd), at(q.sa, q.sc), q.size_d,
                                 q.size_c, q.size_b, q.size_a);
  vec_scale(gamma, q.factor * factor, q.count);
}

void jk_exchange_direct(double* accumulators, const double* densities, const CoulombAttenuation* attenuation,
                        const Basis* basis, const DirectWork& w, int32_t sets, double threshold) {
  tim_section("Two-Electron Integrals", '-');
  const int64_t ns = basis->nshell;
  const int64_t S = sets;
  const int64_t s4 = jk_direct_quartet_block_size(w, basis->nshell);
  double* buffer = mem_take(2 * s4 + 1);
  double* scratch = buffer + s4;
  const int32_t* offsets = w.offsets;
  // the block's (a b) rows `row` apart: the grouped loop's member blocks
  // are folded where they lie in the group block, scaled as they enter
  const auto fold = [&](const DirectQuartet& q, const double* block, int64_t row) {
    const auto at = [&](int32_t x, int32_t y) { return S * offsets[x * ns + y]; };
    jk_fold_exchange_block_rows(block, row, q.factor, densities + at(q.sb, q.sd), densities + at(q.sb, q.sc),
                                densities + at(q.sa, q.sd), densities + at(q.sa, q.sc), accumulators + at(q.sb, q.sd),
                                accumulators + at(q.sb, q.sc), accumulators + at(q.sa, q.sd),
                                accumulators + at(q.sa, q.sc), q.size_d, q.size_c, q.size_b, q.size_a, sets);
  };
  if (attenuation == nullptr) {
    // the plain operator: shells with the same primitives grouped
    int64_t blocks = 0, integrals = 0;
    jk_direct_group_quartets(basis->blocks, basis->xyz, w.est, w.norms, w.sizes, basis->atom_shell_offset, w.owners,
                             run_state.node, &blocks, &integrals, basis->natom,
                             jk_direct_list_threshold(w, basis->nshell, threshold), threshold, 0,
                             ExchangeWeight{w.norms}, fold, true);
  } else {
    exchange_quartets(basis, w, attenuation, 0, buffer, scratch, threshold, ExchangeWeight{w.norms},
                      [&](const DirectQuartet& q) { fold(q, buffer, q.size_c * q.size_d); });
  }
  mem_release(buffer);
  tim_section("Two-Electron Integrals", '+');
}

void jk_exchange_gradient_direct(double* gradient, const double* densities, const CoulombAttenuation* attenuation,
                                 const Basis* basis, const DirectWork& w, int32_t restricted, double factor,
                                 double threshold) {
  tim_section("Two-Electron Gradient", '-');
  const int64_t ns = basis->nshell;
  const int64_t n3 = 3 * static_cast<int64_t>(basis->natom);
  const int64_t s4 = jk_direct_quartet_block_size(w, basis->nshell);
  double* own = run_state.master ? nullptr : mem_take(n3);
  double* g = own != nullptr ? own : gradient;
  if (own != nullptr) vec_fill(own, 0.0, n3);
  // the pair density, the 12 derivative blocks and the attenuated scratch
  double* gamma = mem_take(25 * s4 + 1);
  double* deriv = gamma + s4;
  double* scratch = deriv + 12 * s4;
  const int32_t* offsets = w.offsets;
  const ExchangeProductWeight weight{w.norms};
  // the exchange derivatives of one quartet (its twelve blocks at deriv)
  const auto add = [&](const DirectQuartet& q, const double* deriv) {
        const int64_t count = q.count;
        jk_exchange_quartet_pair_density(gamma, densities, offsets, static_cast<int32_t>(ns), q, restricted, factor);
        // derivative blocks 0-2 go to D, 3-5 to C, 6-8 to B, 9-11 to A
        double* targets[4] = {g + 3 * q.D, g + 3 * q.C, g + 3 * q.B, g + 3 * q.A};
        for (int k = 0; k < 12; ++k) targets[k / 3][k % 3] += vec_dot(gamma, deriv + k * count, count);
  };
  if (attenuation == nullptr && !rt_reference_kernels()) {
    // the default arithmetic: shells with the same primitives grouped (one
    // derivative block per group quartet), screened as above (the exchange
    // fraction in the screen, factor times the products, would move the
    // gradient of benzene in B3LYP by 1.5e-8)
    int64_t blocks = 0, integrals = 0;
    jk_direct_group_quartets(basis->blocks, basis->xyz, w.est, w.norms, w.sizes, basis->atom_shell_offset, w.owners,
                             run_state.node, &blocks, &integrals, basis->natom,
                             jk_direct_list_threshold(w, basis->nshell, threshold), threshold, 1, weight, add);
  } else {
    exchange_quartets(basis, w, attenuation, 1, deriv, scratch, threshold, weight,
                      [&](const DirectQuartet& q) { add(q, deriv); });
  }
  mem_release(gamma);
  msg_transfer(g, static_cast<int32_t>(n3), 2, 0, '+');
  if (own != nullptr) mem_release(own);
  tim_section("Two-Electron Gradient", '+');
}

void jk_exchange_direct_records(const char* molecule, const char* basis, const char* densities, const char* out,
                                const char* estimates, const CoulombAttenuation* attenuation, int32_t sets,
                                double factor, double threshold) {
  Molecule* mol = mol_read(1, molecule);
  const Basis* bas = bas_read(1, basis, mol);
  const int32_t ns = bas->nshell;
  const int64_t n = bas->nfunc, m = n * (n + 1) / 2, n2 = n * n;
  const DirectWork w = jk_direct_take_work(bas);
  double* packed = mem_take(sets * m + 2 * sets * n2);
  double* dens = packed + sets * m;
  double* acc = dens + sets * n2;
  int64_t* counts = mem_take<int64_t>(2 * (run_state.nodes + 1));
  if (run_state.master) rec_read(densities, 0, packed, 8 * sets * m);
  msg_transfer(packed, static_cast<int32_t>(sets * m), 2, 0, 'b');
  jk_direct_prepare_sets(bas, packed, sets, estimates, w, dens, counts, counts + run_state.nodes + 1, threshold);
  vec_fill(acc, 0.0, sets * n2);
  jk_exchange_direct(acc, dens, attenuation, bas, w, sets, threshold);
  for (int32_t s = 0; s < sets; ++s) {
    jk_shell_block_copy(packed + s * m, acc, bas->shell_function_offset, w.offsets, s, sets, 0, 1, ns,
                        kShellBlockPacked, 0);
    msg_transfer(packed + s * m, static_cast<int32_t>(m), 2, 0, '+');
  }
  if (run_state.master) {
    if (factor != 1.0) vec_scale(packed, factor, sets * m);
    rec_write(out, 0, packed, 8 * sets * m);
  }
  mem_release(mol);  // with the basis and every work array behind it
}

void jk_exchange_gradient_records(const char* molecule, const char* basis, const char* density_alpha,
                                  const char* density_beta, const char* gradient, const char* estimates,
                                  const CoulombAttenuation* attenuation, int32_t restricted, double factor,
                                  double threshold) {
  Molecule* mol = mol_read(1, molecule);
  const Basis* bas = bas_read(1, basis, mol);
  const int64_t n = bas->nfunc, m = n * (n + 1) / 2, n2 = n * n;
  const int64_t n3 = 3 * static_cast<int64_t>(bas->natom);
  const int32_t nd = restricted ? 1 : 2;
  const DirectWork w = jk_direct_take_work(bas);
  double* g = mem_take(n3 + nd * n2 + m);
  double* dens = g + n3;
  double* packed = dens + nd * n2;
  int64_t* counts = mem_take<int64_t>(2 * (run_state.nodes + 1));
  if (run_state.master) rec_read(gradient, 0, g, 8 * n3);
  jk_direct_prepare(bas, density_alpha, density_beta, estimates, nd, w, dens, packed, counts,
                    counts + run_state.nodes + 1, threshold);
  jk_exchange_gradient_direct(g, dens, attenuation, bas, w, restricted, factor, threshold);
  if (run_state.master) rec_write(gradient, 0, g, 8 * n3);
  mem_release(mol);
}

}  // namespace kelvane

namespace kelvane {

void jk_exchange_derivative_matrices_direct(double* accumulators, const double* densities,
                                            const CoulombAttenuation* attenuation, const Basis* basis,
                                            const DirectWork& w, int32_t restricted, double threshold) {
  tim_section("Two-Electron 1st Derivatives", '-');
  const int64_t ns = basis->nshell;
  const int64_t S = restricted ? 1 : 2;
  const int64_t slabs = 3 * static_cast<int64_t>(basis->natom);
  const int64_t s4 = jk_direct_quartet_block_size(w, basis->nshell);
  double* deriv = mem_take(24 * s4 + 1);
  double* scratch = deriv + 12 * s4;
  const int32_t* offsets = w.offsets;
  exchange_quartets(basis, w, attenuation, 1, deriv, scratch, threshold, ExchangeWeight{w.norms},
      [&](const DirectQuartet& q) {
        if (q.factor != 1.0) vec_scale(deriv, q.factor, 12 * q.count);
        const auto dens = [&](int32_t x, int32_t y) { return densities + S * offsets[x * ns + y]; };
        const int32_t atoms[4] = {q.D, q.C, q.B, q.A};
        for (int k = 0; k < 12; ++k) {
          const int64_t slab = 3 * atoms[k / 3] + k % 3;
          const auto acc = [&](int32_t x, int32_t y) {
            return accumulators + S * (slabs * offsets[x * ns + y] + slab * w.sizes[x] * w.sizes[y]);
          };
          jk_fold_exchange_block_sets(deriv + k * q.count, dens(q.sb, q.sd), dens(q.sb, q.sc), dens(q.sa, q.sd),
                                      dens(q.sa, q.sc), acc(q.sb, q.sd), acc(q.sb, q.sc), acc(q.sa, q.sd),
                                      acc(q.sa, q.sc), q.size_d, q.size_c, q.size_b, q.size_a,
                                      static_cast<int32_t>(S));
        }
      });
  mem_release(deriv);
  tim_section("Two-Electron 1st Derivatives", '+');
}

namespace {

// A shell class: the shells of one angular momentum on one atom.
struct ShellClass {
  int32_t atom, l, shells;
};

}  // namespace

void jk_exchange_hessian_direct(double* hessian, const double* densities, const CoulombAttenuation* attenuation,
                                const Basis* basis, int32_t restricted, double factor, double threshold) {
  tim_section("Two-Electron 2nd Derivatives", '-');
  const int32_t natoms = basis->natom;
  const int64_t n = basis->nfunc, np = n * (n + 1) / 2;
  const int64_t n3 = 3 * static_cast<int64_t>(natoms), nh = n3 * (n3 + 1) / 2;
  double* own = run_state.master ? nullptr : mem_take(nh);
  double* H = own != nullptr ? own : hessian;
  if (own != nullptr) vec_fill(own, 0.0, nh);
  int32_t nclass = 0;
  for (int32_t a = 0; a < natoms; ++a) nclass += basis->blocks[a]->lmax + 1;
  ShellClass* classes = mem_take<ShellClass>(nclass + 1);
  int32_t lmax = 0, most = 0;
  nclass = 0;
  for (int32_t a = 0; a < natoms; ++a)
    for (int32_t l = 0; l <= basis->blocks[a]->lmax; ++l) {
      const int32_t shells = basis->blocks[a]->shells_per_l[l];
      if (shells == 0) continue;
      classes[nclass++] = {a, l, shells};
      lmax = std::max(lmax, l);
      most = std::max(most, shells);
    }
  const int64_t side = static_cast<int64_t>(most) * (2 * lmax + 1);
  double* G = mem_take(side * side * side * side + 1);
  // function number of component m of shell f of a class
  const auto function = [&](const ShellClass& c, int32_t f, int32_t m) {
    const AtomBasis* b = basis->blocks[c.atom];
    return basis->atom_function_offset[c.atom] + b->shell_offset[b->first_shell_of_l[c.l] + f] + m;
  };
  const auto density = [&](int64_t s, int64_t r, int64_t c) {
    return densities[s * np + (r >= c ? r * (r + 1) / 2 + c : c * (c + 1) / 2 + r)];
  };
  // the pair list of two classes in the second-derivative form, null when empty
  const auto second_derivative_list = [&](const ShellClass& x, const ShellClass& y, int32_t* count) {
    const AtomBasis *bx = basis->blocks[x.atom], *by = basis->blocks[y.atom];
    const double *cx = basis->xyz + 3 * x.atom, *cy = basis->xyz + 3 * y.atom;
    PrimitivePair* list = nullptr;
    *count = 0;
    eri_shell_pair_primitives(&list, count, bx, by, cx, cy, x.l, y.l, 2, 28, threshold);
    if (list == nullptr || *count == 0) return static_cast<PrimitivePair*>(nullptr);
    eri_shell_pair_hermite_deriv2(list, bx, by, cx, cy, *count, x.l, y.l);
    return list;
  };
  const double scale = restricted ? -factor : -0.5 * factor;
  double values[78];
  int64_t counter = 0;
  for (int32_t I = 0; I < nclass; ++I)
    for (int32_t J = 0; J < nclass; ++J) {
      if (counter++ % run_state.nodes != run_state.node) continue;
      const ShellClass &A = classes[I], &B = classes[J];
      const AtomBasis *bA = basis->blocks[A.atom], *bB = basis->blocks[B.atom];
      int32_t nbra = 0;
      PrimitivePair* bra = second_derivative_list(A, B, &nbra);
      if (bra == nullptr) continue;
      const int32_t ha = 2 * A.l + 1, hb = 2 * B.l + 1, h = ha * hb;
      // (ab|cd) and (cd|ab) carry the same pair density: the ket pairs up
      // to the bra pair, the others twice
      for (int32_t K = 0; K <= I; ++K)
        for (int32_t L = 0; L < nclass && (K < I || L <= J); ++L) {
          const double weight = K == I && L == J ? scale : 2 * scale;
          const ShellClass &C = classes[K], &D = classes[L];
          const AtomBasis *bC = basis->blocks[C.atom], *bD = basis->blocks[D.atom];
          int32_t nket = 0;
          PrimitivePair* ket = second_derivative_list(C, D, &nket);
          if (ket == nullptr) continue;
          const int32_t hc = 2 * C.l + 1, hd = 2 * D.l + 1, g = hc * hd;
          // the exchange pair density in the quartet layout of the kernel
          double* x = G;
          for (int32_t fd = 0; fd < D.shells; ++fd)
            for (int32_t fc = 0; fc < C.shells; ++fc)
              for (int32_t fb = 0; fb < B.shells; ++fb)
                for (int32_t fa = 0; fa < A.shells; ++fa)
                  for (int32_t kc = 0; kc < g; ++kc) {
                    const int64_t c = function(C, fc, kc % hc), d = function(D, fd, kc / hc);
                    for (int32_t bc = 0; bc < h; ++bc) {
                      const int64_t a = function(A, fa, bc % ha), b = function(B, fb, bc / ha);
                      double p = density(0, a, c) * density(0, b, d);
                      if (!restricted) p += density(1, a, c) * density(1, b, d);
                      *x++ = weight * p;
                    }
                  }
          vec_fill(values, 0.0, 78);
          eri_shell_quartet_deriv2(G, values, attenuation, bra, ket, bA, bB, bC, bD, nbra, nket, A.l, B.l, C.l, D.l,
                                   threshold);
          const int32_t atoms[4] = {A.atom, B.atom, C.atom, D.atom};
          jk_hessian_add_quartet_blocks(H, values, atoms);
          mem_release(ket);
        }
      mem_release(bra);
    }
  mem_release(classes);
  msg_transfer(H, static_cast<int32_t>(nh), 2, 0, '+');
  if (own != nullptr) mem_release(own);
  tim_section("Two-Electron 2nd Derivatives", '+');
}

}  // namespace kelvane
