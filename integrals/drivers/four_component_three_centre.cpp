// The four-component three-centre store: per owned row atom and angular
// momentum group the complex partner blocks against every partner atom and
// all fitting functions, then the kept rectangle of every local shell.
#include "integrals/drivers/four_component_three_centre.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "integrals/drivers/fit_three_centre_store.h"
#include "integrals/two_electron/four_component.h"
#include "integrals/two_electron/pair_list.h"
#include "linalg/index.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Partner block of one row group against partner b: rows (spinors of the
// group) x 2 nfun(b) partner spinors x nfit complex numbers.
struct PartnerBlock {
  int32_t atom;
  int32_t spinors;  // 2 nfun(b)
  std::vector<double> v;
};

// The kernel blocks of the row group (l on a) with partner b, screened at
// `low` and placed into the partner block.
void fill_partner_block(PartnerBlock& p, const Basis* basis, const Basis* fit, const IntdFitShellLists& lists,
                        int32_t a, int32_t l, double low) {
  const AtomBasis *ba = basis->blocks[a], *bb = basis->blocks[p.atom];
  const double *xa = basis->xyz + 3 * a, *xb = basis->xyz + 3 * p.atom;
  const int64_t nfit = fit->nfunc;
  const int32_t nrs = 2 * (2 * l + 1), gl = ba->shells_per_l[l];
  for (int32_t lp = 0; lp <= bb->lmax; ++lp) {
    const int32_t gp = bb->shells_per_l[lp];
    if (gp == 0) continue;
    PrimitivePair* pairs = nullptr;
    int32_t npairs = 0;
    eri_shell_pair_primitives_spinor(&pairs, &npairs, bb, ba, xb, xa, lp, l, 2, 5, low);
    if (npairs == 0) continue;
    eri_shell_pair_hermite_four_component(pairs, bb, ba, xb, xa, npairs, lp, l);
    const int32_t nps = 2 * (2 * lp + 1);
    const int32_t first_partner = 2 * bb->shell_offset[bb->first_shell_of_l[lp]];
    for (int32_t f = 0; f < fit->natom; ++f) {
      const AtomBasis* bf = fit->blocks[f];
      if (bf->nfunc == 0) continue;
      for (int32_t L = 0; L <= bf->lmax; ++L) {
        const int32_t gL = bf->shells_per_l[L], nfc = 2 * L + 1;
        if (gL == 0) continue;
        const int64_t triple = int64_t{nrs} * nps * nfc;
        std::vector<double> out(2 * triple * gl * gp * gL);
        eri_three_centre_shell_triple_spinor(out.data(), lists.lists(f)[L], pairs, bf, bb, ba,
                                             lists.counts_of(f)[L], npairs, L, lp, l, low);
        const int64_t first_fit = fit->atom_function_offset[f] + bf->shell_offset[bf->first_shell_of_l[L]];
        for (int32_t kr = 0; kr < gl; ++kr)
          for (int32_t kp = 0; kp < gp; ++kp)
            for (int32_t kf = 0; kf < gL; ++kf) {
              const double* t = out.data() + 2 * ((int64_t{kr} * gp + kp) * gL + kf) * triple;
              if (!(vec_max_abs_complex(t, static_cast<int32_t>(triple)) > low)) continue;
              for (int32_t sr = 0; sr < nrs; ++sr)
                for (int32_t sp = 0; sp < nps; ++sp) {
                  const int64_t row = int64_t{kr} * nrs + sr, col = first_partner + int64_t{kp} * nps + sp;
                  double* d = p.v.data() + 2 * ((row * p.spinors + col) * nfit + first_fit + int64_t{kf} * nfc);
                  const double* s = t + 2 * (int64_t{sr} * nps + sp) * nfc;
                  std::copy(s, s + 2 * nfc, d);
                }
            }
      }
    }
    mem_release(pairs);
  }
}

}  // namespace

void intd_three_centre_store_four_component(const char* values, const char* index, const Basis* basis,
                                            const Basis* fit, const int32_t* owners, const int32_t* partners,
                                            int64_t* integrals, int64_t* blocks, double threshold) {
  tim_section("Coulomb-type Integrals", '-');
  if (basis->lmax > 9) {
    if (run_state.master)
      std::printf("\n four-component three-centre integrals: angular momentum %d is too high (the spinor coupling "
                  "tables reach l=9)\n",
                  basis->lmax);
    run_fatal_stop();
  }
  const int32_t ns1 = basis->nshell, ns2 = fit->nshell, atoms = basis->natom;
  const int64_t nfit = fit->nfunc;
  const int32_t* offs2 = fit->shell_function_offset;
  std::vector<int32_t> offs1(ns1 + 1), local(std::max(ns1, 1), 0);
  for (int32_t s = 0; s <= ns1; ++s) offs1[s] = 2 * basis->shell_function_offset[s];
  // local shells and the bound of the stored values
  int32_t nlocal = 0;
  int64_t bound = 0;
  for (int32_t a = 0; a < atoms; ++a) {
    if (owners[a] != run_state.node) continue;
    for (int32_t s = basis->atom_shell_offset[a]; s < basis->atom_shell_offset[a + 1]; ++s) local[nlocal++] = s;
    int64_t partner_spinors = 0;
    for (int32_t k = 0; k < atoms && partners[int64_t{a} * atoms + k] >= 0; ++k)
      partner_spinors += 2 * basis->blocks[partners[int64_t{a} * atoms + k]]->nfunc;
    bound += 2 * int64_t{basis->blocks[a]->nfunc} * partner_spinors * nfit;
  }
  const int64_t entry_words = intd_ri_entry_words(ns1, ns2);
  rec_allocate(index, 4 * (intd_ri_layout_words(ns1, ns2) + nlocal * entry_words));
  rec_write(index, 0, &ns1, 4);
  rec_write(index, -1, &ns2, 4);
  rec_write(index, -1, offs1.data(), 4 * (int64_t{ns1} + 1));
  rec_write(index, -1, offs2, 4 * (int64_t{ns2} + 1));
  rec_write(index, -1, &nlocal, 4);
  rec_write(index, -1, local.data(), 4 * int64_t{ns1});
  rec_allocate(values, 16 * bound);
  rec_skip(values, 0, 0);
  const int32_t nodes = run_state.nodes, me = run_state.node;
  for (int32_t k = 0; k <= nodes; ++k) integrals[k] = blocks[k] = 0;

  // the fitting shell of every fitting function
  std::vector<int32_t> fit_shell(nfit);
  for (int32_t q = 0; q < ns2; ++q)
    for (int32_t P = offs2[q]; P < offs2[q + 1]; ++P) fit_shell[P] = q;
  std::vector<int32_t> entry(entry_words), fit_flags(ns2), shell_flags(ns1);
  const IntdFitShellLists lists(fit);
  const double low = 1e-3 * threshold;
  for (int32_t a = 0; a < atoms; ++a) {
    if (owners[a] != run_state.node) continue;
    const AtomBasis* ba = basis->blocks[a];
    std::vector<PartnerBlock> pb;
    for (int32_t k = 0; k < atoms && partners[int64_t{a} * atoms + k] >= 0; ++k)
      pb.push_back({partners[int64_t{a} * atoms + k], 2 * basis->blocks[partners[int64_t{a} * atoms + k]]->nfunc, {}});
    for (int32_t l = 0; l <= ba->lmax; ++l) {
      const int32_t gl = ba->shells_per_l[l], nrs = 2 * (2 * l + 1);
      if (gl == 0) continue;
      for (PartnerBlock& p : pb) {
        p.v.assign(2 * int64_t{nrs} * gl * p.spinors * nfit, 0.0);
        fill_partner_block(p, basis, fit, lists, a, l, low);
      }
      for (int32_t k = 0; k < gl; ++k) {
        const int64_t r0 = int64_t{k} * nrs;
        std::fill(fit_flags.begin(), fit_flags.end(), 0);
        std::fill(shell_flags.begin(), shell_flags.end(), 0);
        for (const PartnerBlock& p : pb) {
          const AtomBasis* bb = basis->blocks[p.atom];
          for (int64_t r = r0; r < r0 + nrs; ++r)
            for (int32_t c = 0; c < p.spinors; ++c)
              for (int64_t P = 0; P < nfit; ++P) {
                const double* z = p.v.data() + 2 * ((r * p.spinors + c) * nfit + P);
                if (!(std::hypot(z[0], z[1]) > threshold)) continue;
                fit_flags[fit_shell[P]] = 1;
                int32_t t = 0;
                while (2 * bb->shell_offset[t + 1] <= c) ++t;
                shell_flags[basis->atom_shell_offset[p.atom] + t] = 1;
              }
        }
        int32_t* list_a = entry.data() + 1;
        int32_t* list_b = list_a + ns1 + 1;
        std::fill(entry.begin(), entry.end(), 0);
        entry[0] = vec_nonzero_indices(shell_flags.data(), list_a, ns1);
        list_a[ns1] = vec_nonzero_indices(fit_flags.data(), list_b, ns2);
        const int64_t X = vec_sum_segment_lengths(offs1.data(), list_a, entry[0]);
        const int64_t W = vec_sum_segment_lengths(offs2, list_b, list_a[ns1]);
        rec_write(index, -1, entry.data(), 4 * entry_words);
        // the rectangle (r, s', P') of the kept shells
        std::vector<double> gather(2 * nrs * X * W);
        for (int32_t r = 0; r < nrs; ++r) {
          int64_t col = 0;
          for (int32_t ia = 0; ia < entry[0]; ++ia) {
            const int32_t t = list_a[ia];
            int32_t b = 0;
            while (basis->atom_shell_offset[b + 1] <= t) ++b;
            const PartnerBlock& p = *std::find_if(pb.begin(), pb.end(), [b](const PartnerBlock& x) { return x.atom == b; });
            const int32_t first = offs1[t] - 2 * basis->atom_function_offset[b];
            for (int32_t c = first; c < first + offs1[t + 1] - offs1[t]; ++c, ++col) {
              int64_t w = 0;
              for (int32_t ib = 0; ib < list_a[ns1]; ++ib) {
                const int32_t q = list_b[ib];
                for (int32_t P = offs2[q]; P < offs2[q + 1]; ++P, ++w) {
                  const double* z = p.v.data() + 2 * (((r0 + r) * p.spinors + c) * nfit + P);
                  double* d = gather.data() + 2 * ((int64_t{r} * X + col) * W + w);
                  d[0] = z[0];
                  d[1] = z[1];
                }
              }
            }
          }
        }
        if (!gather.empty()) rec_write(values, -1, gather.data(), 8 * static_cast<int64_t>(gather.size()));
        blocks[me] += int64_t{entry[0]} * list_a[ns1];
        integrals[me] += int64_t{nrs} * X * W;
      }
    }
  }
  mem_release(lists.table);  // and the lists behind it
  integrals[nodes] = integrals[me];
  blocks[nodes] = blocks[me];
  msg_transfer(integrals, nodes + 1, 3, 0, '+');
  msg_transfer(blocks, nodes + 1, 3, 0, '+');
  tim_section("Coulomb-type Integrals", '+');
}

void intd_spinor_coulomb_from_stored_rows(double* K, const double* c, const char* values, const char* index) {
  int32_t ns[2];
  rec_read(index, 0, ns, 8);
  const int32_t ns1 = ns[0], ns2 = ns[1];
  std::vector<int32_t> head(2 * int64_t{ns1} + ns2 + 3), entry(intd_ri_entry_words(ns1, ns2));
  rec_read(index, -1, head.data(), 4 * static_cast<int64_t>(head.size()));
  const int32_t* offs1 = head.data();
  const int32_t* offs2 = offs1 + ns1 + 1;
  const int32_t nlocal = offs2[ns2 + 1];
  const int32_t* local = offs2 + ns2 + 2;
  const int64_t m = offs1[ns1];
  int64_t at = 0;
  std::vector<double> v;
  for (int32_t k = 0; k < nlocal; ++k) {
    rec_read(index, -1, entry.data(), 4 * static_cast<int64_t>(entry.size()));
    const int32_t sh = local[k], nA = entry[0], nB = entry[1 + ns1];
    const int32_t* A = entry.data() + 1;
    const int32_t* B = entry.data() + 2 + ns1;
    const int64_t X = vec_sum_segment_lengths(offs1, A, nA), W = vec_sum_segment_lengths(offs2, B, nB);
    const int64_t rows = offs1[sh + 1] - offs1[sh];
    v.resize(2 * rows * X * W);
    if (!v.empty()) rec_read(values, at, v.data(), 8 * static_cast<int64_t>(v.size()));
    at += 8 * static_cast<int64_t>(v.size());
    for (int64_t r = 0; r < rows; ++r) {
      int64_t col = 0;
      for (int32_t i = 0; i < nA; ++i)
        for (int32_t sp = offs1[A[i]]; sp < offs1[A[i] + 1]; ++sp, ++col) {
          int64_t w = 0;
          double* k2 = K + 2 * ((offs1[sh] + r) * m + sp);
          for (int32_t j = 0; j < nB; ++j)
            for (int32_t P = offs2[B[j]]; P < offs2[B[j] + 1]; ++P, ++w) {
              const double* z = v.data() + 2 * ((r * X + col) * W + w);
              k2[0] += c[P] * z[0];
              k2[1] += c[P] * z[1];
            }
        }
    }
  }
}

}  // namespace kelvane
