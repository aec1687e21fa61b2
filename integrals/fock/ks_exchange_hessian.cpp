// Second derivatives of the exact-exchange energy over the screened shell
// quartets of the integral-direct loop: the exchange pair density of each
// unique quartet contracted into the second-derivative pass of its two
// function-pair lists.
#include "integrals/fock/direct_groups.h"
#include "integrals/fock/direct_pair_lists.h"
#include "integrals/fock/ks_two_electron.h"
#include "integrals/two_electron/hermite_coulomb_hessian.h"
#include "integrals/two_electron/quartet_derivatives.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The second-derivative integrals grow with the exponents where the
// integrals do not, so the quartets, lists and record pairs are screened two
// orders below the integral cut-off: benzene B3LYP/def2-SVP moves its
// exchange Hessian by 1.1e-8 at the cut-off itself and by 1.1e-10 at a
// hundredth of it, for a tenth more time.
constexpr double kSecondDerivativeScreen = 0.01;

}  // namespace

void jk_exchange_hessian_screened(double* hessian, const double* densities, const CoulombAttenuation* attenuation,
                                  const Basis* basis, const DirectWork& w, int32_t restricted, double factor,
                                  double threshold) {
  tim_section("Two-Electron 2nd Derivatives", '-');
  threshold *= kSecondDerivativeScreen;
  const int32_t ns = basis->nshell;
  const int64_t n3 = 3 * static_cast<int64_t>(basis->natom), nh = n3 * (n3 + 1) / 2;
  const int64_t s4 = jk_direct_quartet_block_size(w, ns);
  double* own = run_state.master ? nullptr : mem_take(nh);
  double* H = own != nullptr ? own : hessian;
  if (own != nullptr) vec_fill(own, 0.0, nh);
  double* gamma = mem_take(s4 + 1);
  const int32_t* offsets = w.offsets;
  const ExchangeProductWeight weight{w.norms};
  const double pair_threshold = jk_direct_list_threshold(w, ns, threshold);
  int64_t blocks = 0, integrals = 0;
  double values[kQuartetHessianSize];
  jk_direct_atom_pair_quartets(
      basis->blocks, basis->xyz, w.est, w.sizes, basis->atom_shell_offset, w.owners, run_state.node, &blocks,
      &integrals, basis->natom, pair_threshold, threshold, 2, weight, [&](const DirectQuartet& q) {
        jk_exchange_quartet_pair_density(gamma, densities, offsets, ns, q, restricted, factor);
        vec_fill(values, 0.0, kQuartetHessianSize);
        // the bra is the (c d) list, first centre D; the ket (a b), first centre B
        eri_four_centre_hermite_hessian(values, gamma, attenuation, q.list_cd, q.list_ab, q.ncd_prims, q.nab_prims,
                                        q.size_c * q.size_d, q.size_a * q.size_b, threshold);
        const int32_t atoms[4] = {q.D, q.C, q.B, q.A};
        jk_hessian_add_quartet_blocks(H, values, atoms);
      });
  mem_release(gamma);
  msg_transfer(H, static_cast<int32_t>(nh), 2, 0, '+');
  if (own != nullptr) mem_release(own);
  tim_section("Two-Electron 2nd Derivatives", '+');
}

}  // namespace kelvane
