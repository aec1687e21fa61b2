/*
 * Evaluates nuclear attraction integrals over fitting functions, and their contracted gradient,
 * with the fitting atoms spread over the nodes. The potential driver lets the nuclei act on an
 * atom's primitive list and then turns that list into function values, while the gradient driver
 * puts the coefficients into the list first and takes the field at the nuclei. Both finish with a
 * sum over nodes.
 */
#include "integrals/drivers/fit_nuclear.h"

#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/two_electron/fit_atoms.h"
#include "integrals/two_electron/point_charges.h"
#include "linalg/vector.h"
#include "molecule/molecule.h"

namespace kelvane {

namespace {

constexpr double kTwoPiToFiveHalves = 34.986836655249725;

}  // namespace

void intd_fit_nuclear_potential(const Molecule* mol, const Basis* fit, double* v) {
  const int64_t nfit = fit->nfunc;
  double* buffer = run_state.master ? nullptr : mem_take<double>(nfit);
  double* out = run_state.master ? v : buffer;
  // A node that is dealt no atom still joins the sum below, so its share has to be zero rather
  // than unset.
  vec_fill(out, 0.0, nfit);
  for (int32_t i = run_state.node; i < fit->natom; i += run_state.nodes) {
    PrimitivePair *list = nullptr, *suffix = nullptr;
    int32_t count = 0;
    eri_fit_atom_primitives(&list, &suffix, &count, mol->xyz + 3 * i, fit->blocks[i], nullptr, 1);
    for (int32_t A = 0; count > 0 && A < mol->natom; ++A)
      eri_point_charges_to_pairs(list, mol->xyz + 3 * A, mol->nucleus_exponent + A, mol->charge + A, count, 1, 0);
    if (count > 0) eri_fit_primitives_to_vector(list, nullptr, fit->blocks[i], out + fit->atom_function_offset[i], 1);
    if (list) mem_release(list);
  }
  msg_transfer(out, static_cast<int32_t>(nfit), 2, 0, '+');
  if (run_state.master) vec_scale(v, kTwoPiToFiveHalves, nfit);
  if (buffer) mem_release(buffer);
}

void intd_fit_nuclear_gradient(const Molecule* mol, const Basis* fit, const double* c, double* G) {
  const int32_t N = mol->natom;
  const int64_t nfit = fit->nfunc;
  // Other nodes keep their gradient share and the coefficients in one block: 3N doubles, then
  // nfit.
  double* buffer = run_state.master ? nullptr : mem_take<double>(3 * static_cast<int64_t>(N) + nfit);
  double* g = intd_node_output(G, buffer, 3 * static_cast<int64_t>(N));
  const double* coefficients = intd_broadcast_vectors(c, nfit, buffer ? buffer + 3 * N : nullptr);
  double f[4];
  for (int32_t i = run_state.node; i < fit->natom; i += run_state.nodes) {
    PrimitivePair *list = nullptr, *suffix = nullptr;
    int32_t count = 0;
    eri_fit_atom_primitives(&list, &suffix, &count, mol->xyz + 3 * i, fit->blocks[i],
                            coefficients + fit->atom_function_offset[i], 1);
    for (int32_t k = 0; count > 0 && k < N; ++k) {
      vec_fill(f, 0.0, 4);
      eri_pair_field_at_charge(f, mol->xyz + 3 * k, list, mol->nucleus_exponent[k], mol->charge[k], count, 1);
      for (int32_t x = 0; x < 3; ++x) {
        // The fitting atom gets minus the share of the nucleus, so the term k = i cancels to zero.
        g[3 * k + x] += kTwoPiToFiveHalves * f[1 + x];
        g[3 * i + x] -= kTwoPiToFiveHalves * f[1 + x];
      }
    }
    if (list) mem_release(list);
  }
  msg_transfer(g, 3 * N, 2, 0, '+');
  if (buffer) mem_release(buffer);
}

}  // namespace kelvane
