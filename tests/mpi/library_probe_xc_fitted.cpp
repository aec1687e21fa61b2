// The fitted-density exchange-correlation drivers on several nodes: point
// weights, energy and potential (blocked and point by point, expanded),
// the adaptive grid, the gradients, the potential derivatives, the second
// derivatives, the density on the grid, the responses, the kernel matrix
// and the private cluster grid. Distorted water, the small test library,
// both partitions.
#include <string>
#include <vector>

#include "xc/functional.h"
#include "grid/grid_record.h"
#include "grid/tests/xc_fitted_test_support.h"
#include "grid/xc_fitted.h"
#include "grid/xc_fitted_cluster.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "tests/mpi/library_probe.h"

namespace kelvane::library_probe {

namespace {

struct Densities {
  std::vector<double> atomic, alpha, beta, reference, alpha_difference, beta_difference;
};

// Pairs of sets: the alpha vectors (alpha, beta) and the beta vectors
// (beta, alpha).
std::vector<double> two_sets(const std::vector<double>& first, const std::vector<double>& second) {
  std::vector<double> v = first;
  v.insert(v.end(), second.begin(), second.end());
  return v;
}

// One partition; with null_elsewhere the other nodes pass null for every
// buffer of the master's, otherwise buffers with other values.
void family(const ProbeSystem& s, const Densities& d, int32_t partition, bool null_elsewhere) {
  const std::string tag = partition < 0 ? "new." : "atomic.";
  const int64_t nfit = s.nfit, N3 = 3 * s.N;
  auto at = [&](auto& v) { return master_buffer(v, null_elsewhere); };
  Grid* g = fitted_test::make_grid(s.mol, 6, 50, 26, partition);
  const FunctionalDescriptor pbe = functional("PBE"), slater = functional("S"), pbe2 = functional("PBE_2");
  const std::vector<double> atomic = held_by_master(d.atomic), alpha = held_by_master(d.alpha),
                            beta = held_by_master(d.beta), reference = held_by_master(d.reference),
                            alpha_difference = held_by_master(d.alpha_difference),
                            beta_difference = held_by_master(d.beta_difference);
  const std::vector<double> alphas = two_sets(alpha, beta), betas = two_sets(beta, alpha);

  // Point weights of both grids.
  std::vector<double> w1(g->npoints[0]), x1(3 * w1.size()), w2(g->npoints[1]);
  grid_point_weights_fitted(s.mol, s.fit, g, at(w1), at(x1), at(atomic), 1);
  grid_point_weights_fitted(s.mol, s.fit, g, at(w2), nullptr, at(atomic), 0);
  emit(tag + "weights1", w1, kSumTolerance);
  emit(tag + "coordinates1", x1, kSumTolerance);
  emit(tag + "weights2", w2, kSumTolerance);
  const std::vector<double> weights1 = held_by_master(w1), weights2 = held_by_master(w2);

  // Energy and potential: two open-shell sets with PBE on grid 1 (blocked
  // and point by point), one closed-shell set with S on grid 2, and the
  // expanded energy.
  {
    std::vector<double> ex(2), ec(2), va(2 * nfit), vb(2 * nfit);
    grid_xc_energy_potential_fitted(s.mol, s.fit, g, at(weights1), at(alphas), at(betas), at(va), at(vb), at(ex),
                                    at(ec), &pbe, 2, 0, 1);
    emit(tag + "energy.open", {ex[0], ec[0], ex[1], ec[1]}, kSumTolerance);
    emit(tag + "potential.open", va, kSumTolerance);
    emit(tag + "potential.open_beta", vb, kSumTolerance);
    grid_xc_energy_potential_fitted_pointwise(s.mol, s.fit, g, at(weights1), at(alpha), at(beta), at(va), at(vb),
                                              at(ex), at(ec), &pbe, 1, 0, 1);
    emit(tag + "energy.pointwise", {ex[0], ec[0]}, kSumTolerance);
    emit(tag + "potential.pointwise", va.data(), nfit, kSumTolerance);
    grid_xc_energy_potential_fitted(s.mol, s.fit, g, at(weights2), at(alpha), at(alpha), at(va), at(vb), at(ex), at(ec),
                                    &slater, 1, 1, 0);
    emit(tag + "energy.closed_grid2", {ex[0], ec[0]}, kSumTolerance);
    emit(tag + "potential.closed_grid2", va.data(), nfit, kSumTolerance);
    double e_ref = 0, e_delta = 0;
    grid_xc_energy_potential_expanded(s.mol, s.fit, g, at(weights1), at(alpha_difference), at(beta_difference),
                                      at(reference), at(va), at(vb), &e_ref, &e_delta, &pbe2, 0, 1);
    emit(tag + "expanded.energy", {e_ref, e_delta}, kSumTolerance);
    emit(tag + "expanded.potential", va.data(), nfit, kSumTolerance);
  }

  // Gradients (added to the master's start), plain, expanded and excited.
  {
    const std::vector<double> start = master_vector(2 * N3, 31);
    std::vector<double> G = start;
    grid_xc_gradient_fitted(s.mol, s.fit, g, at(alphas), at(betas), at(atomic), at(G), &pbe, 2, 0);
    emit(tag + "gradient.open", G, kSumTolerance);
    G = start;
    grid_xc_gradient_fitted(s.mol, s.fit, g, at(alpha), at(alpha), at(atomic), at(G), &slater, 1, 1);
    emit(tag + "gradient.closed", G.data(), N3, kSumTolerance);
    G = start;
    grid_xc_gradient_expanded(s.mol, s.fit, g, at(alpha_difference), at(beta_difference), at(reference), at(G), &pbe2,
                              0);
    emit(tag + "gradient.expanded", G.data(), N3, kSumTolerance);
    G = start;
    const std::vector<double> pa = held_by_master(shared_vector(nfit, 32)),
                              pb = held_by_master(shared_vector(nfit, 33));
    grid_xc_excited_gradient_fitted(s.mol, s.fit, g, at(alpha), at(beta), at(pa), at(pb), at(pb), at(pa), at(atomic),
                                    at(G), &pbe, 1, 0);
    emit(tag + "gradient.excited", G.data(), N3, kSumTolerance);
  }

  // Potential derivatives, second derivatives, density on grid 2.
  {
    std::vector<double> oa(N3 * nfit), ob(N3 * nfit);
    grid_xc_potential_derivatives_fitted(s.mol, s.fit, g, at(alpha), at(beta), at(atomic), at(oa), at(ob), &pbe, 1, 0);
    emit(tag + "potential_derivatives.alpha", oa, kSumTolerance);
    emit(tag + "potential_derivatives.beta", ob, kSumTolerance);
    std::vector<double> H = master_vector(N3 * (N3 + 1) / 2, 34);
    grid_xc_hessian_fitted(s.mol, s.fit, g, at(alpha), at(alpha), at(atomic), at(H), &pbe, 1, 1);
    emit(tag + "hessian", H, kSumTolerance);
    std::vector<double> records(4 * int64_t{g->npoints[1]});
    grid_fitted_density_on_grid(s.mol, s.fit, g, at(records), at(alpha), 0);
    emit(tag + "density_on_grid2", records, kSumTolerance);
  }

  // Responses to two perturbations of one ground set and the kernel matrix.
  {
    const std::vector<double> pa = held_by_master(shared_vector(2 * nfit, 35)),
                              pb = held_by_master(shared_vector(2 * nfit, 36));
    std::vector<double> oa(2 * nfit), ob(2 * nfit);
    grid_xc_kernel_response_fitted(s.mol, s.fit, g, at(weights1), at(alpha), at(beta), at(pa), at(pb), at(oa), at(ob),
                                   &pbe, 1, 2, 0, 1);
    emit(tag + "kernel_response.alpha", oa, kSumTolerance);
    emit(tag + "kernel_response.beta", ob, kSumTolerance);
    grid_xc_third_order_response_fitted(s.mol, s.fit, g, at(weights1), at(alpha), at(beta), at(pa), at(pb), at(oa),
                                        at(ob), &pbe, 1, 2, 0, 1);
    emit(tag + "third_order.alpha", oa, kSumTolerance);
    emit(tag + "third_order.beta", ob, kSumTolerance);
    const int64_t packed = nfit * (nfit + 1) / 2;
    std::vector<double> K(nfit * nfit);
    grid_xc_kernel_matrix_fitted(s.mol, s.fit, g, at(alpha), at(alpha), at(atomic), at(K), &pbe, 0, 1);
    emit(tag + "kernel_matrix.closed", K.data(), packed, kSumTolerance);
    for (int32_t block : {-1, 0, 1}) {
      grid_xc_kernel_matrix_fitted(s.mol, s.fit, g, at(alpha), at(beta), at(atomic), at(K), &pbe, block, 0);
      emit(tag + "kernel_matrix.block" + std::to_string(block), K.data(), block == 0 ? nfit * nfit : packed,
           kSumTolerance);
    }
  }

  // The adaptive grid from the closed-shell density: the chosen codes.
  {
    Grid* a = fitted_test::make_grid(s.mol, 6, 50, 26, partition);
    a->accuracy[0] = 1e-6;
    a->accuracy[1] = 1e-5;
    FunctionalDescriptor f = pbe;
    grid_construct_adaptive_fitted(s.mol, s.fit, a, at(alpha), at(alpha), at(atomic), &f, 1, 1);
    emit_adaptive_grid(tag, a);
  }
  mem_release(g);
}

}  // namespace

void run_xc_fitted() {
  ProbeSystem s;
  s.load(water(), fit_test::kSmallLibrary);
  bas_compute_extents(s.fit, 1e-12);
  Densities d;
  d.atomic = fitted_test::density_vector(s.fit, 7, 0.0);
  d.alpha = fitted_test::density_vector(s.fit, 11, 0.05);
  d.beta = fitted_test::density_vector(s.fit, 12, 0.05);
  d.reference = d.atomic;
  for (double& x : d.reference) x *= 0.5;
  d.alpha_difference = d.alpha;
  d.beta_difference = d.beta;
  for (int64_t k = 0; k < s.nfit; ++k) {
    d.alpha_difference[k] -= d.reference[k];
    d.beta_difference[k] -= d.reference[k];
  }
  family(s, d, -1, false);
  family(s, d, 0, true);

  // The private cluster grid of the oxygen and one hydrogen: not shared
  // between the nodes, every node does the whole work; only the master
  // prints its "nw=" lines.
  const FunctionalDescriptor slater = functional("S");
  const std::vector<double> c = fitted_test::density_vector(s.fit, 13, 0.02);
  double energy = 0;
  std::vector<double> potential(s.nfit, 0.0);
  grid_xc_cluster_energy_potential(&energy, potential.data(), c.data(), s.fit->blocks[0], s.fit->blocks[1], nullptr,
                                   nullptr, s.mol->xyz, s.mol->xyz + 3, nullptr, nullptr, &slater);
  emit("cluster.energy", &energy, 1, 0.0);
  emit("cluster.potential", potential.data(), s.fit->blocks[0]->nfunc + s.fit->blocks[1]->nfunc, 0.0);
  mem_release(s.mol);
}

}  // namespace kelvane::library_probe
