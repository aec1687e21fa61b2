// The density-matrix exchange-correlation drivers on several nodes: the
// expanded grid points, the adaptive grid, energy and matrices, the kernel
// response, the gradient, the derivative matrices, the second derivatives,
// the expansion drivers and the VGGA model matrices, under the NEW, OLD and
// B4 partitions. Distorted water, the small test library, made-up atomic
// solutions for the atomic-density partition.
#include <string>
#include <vector>

#include "xc/functional.h"
#include "grid/grid_record.h"
#include "grid/grid_sphere.h"
#include "grid/tests/xc_dm_test_support.h"
#include "grid/xc_dm.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "tests/mpi/library_probe.h"

namespace kelvane::library_probe {

namespace {

FunctionalDescriptor vgga_slater() {
  FunctionalDescriptor f = functional("VGGA");
  f.n[0] = 1;
  f.n[1] = 1;
  f.n[2] = 2;
  f.vgga_terms = 4;
  f.p[0] = 0.5;
  f.p[1] = 0.5;
  f.p[2] = 1.0;
  f.p[3] = 0.0;
  return f;
}

// One partition; with null_elsewhere the other nodes pass null for every
// buffer of the master's, otherwise buffers with other values.
void family(ProbeSystem& s, int32_t partition, const std::vector<double>& da, const std::vector<double>& db,
            bool null_elsewhere) {
  const std::string tag = partition < 0 ? "new." : partition == 0 ? "old." : "b4.";
  const int64_t M = s.packed, N3 = 3 * s.N;
  auto at = [&](auto& v) { return master_buffer(v, null_elsewhere); };
  Grid* g = uniform_grid(s.bas->xyz, s.N, partition, 6, 50, 50, 2.0);
  const FunctionalDescriptor pbe = functional("PBE"), slater = functional("S");
  const std::vector<double> Da = held_by_master(da), Db = held_by_master(db);

  const int64_t total = g->npoints[0];
  std::vector<double> w(total), x(3 * total);
  std::vector<int32_t> atoms(total);
  grid_expand_points(at(w), at(x), at(atoms), s.bas, g, 1);
  emit(tag + "weights", w, kSumTolerance);
  emit(tag + "coordinates", x, kSumTolerance);
  emit_integers(tag + "atom_of_point", atoms.data(), total);
  const std::vector<double> weights = held_by_master(w);

  std::vector<double> Va(M), Vb(M);
  double ex = 0, ec = 0;
  grid_xc_energy_matrix(&ex, &ec, at(Va), at(Vb), at(Da), at(Db), s.bas, g, at(weights), &pbe, 0, 1);
  emit(tag + "energy.open", {ex, ec}, kSumTolerance);
  emit(tag + "matrix.open_alpha", Va, kSumTolerance);
  emit(tag + "matrix.open_beta", Vb, kSumTolerance);
  grid_xc_energy_matrix(&ex, &ec, at(Va), at(Va), at(Da), at(Da), s.bas, g, at(weights), &slater, 1, 1);
  emit(tag + "energy.closed", {ex, ec}, kSumTolerance);
  emit(tag + "matrix.closed", Va, kSumTolerance);

  // Kernel response to two perturbations, added to the master's matrices.
  {
    const std::vector<double> Pa = xc_dm_test::density(s.nbf, 2, 41, 0.05),
                              Pb = xc_dm_test::density(s.nbf, 2, 42, 0.05);
    std::vector<double> P2a = Pa, P2b = Pb;
    P2a.insert(P2a.end(), Pb.begin(), Pb.end());
    P2b.insert(P2b.end(), Pa.begin(), Pa.end());
    P2a = held_by_master(P2a);
    P2b = held_by_master(P2b);
    std::vector<double> Ra = master_vector(2 * M, 43), Rb = master_vector(2 * M, 44);
    grid_xc_kernel_response(at(Ra), at(Rb), at(P2a), at(P2b), at(Da), at(Db), s.bas, g, at(weights), &pbe, 0, 2);
    emit(tag + "kernel_response.alpha", Ra, kSumTolerance);
    emit(tag + "kernel_response.beta", Rb, kSumTolerance);
  }

  // Gradient, derivative matrices and second derivatives, added to the
  // master's arrays.
  {
    std::vector<double> G = master_vector(N3, 45);
    grid_xc_gradient(at(G), at(Da), at(Db), s.bas, g, &pbe, 0);
    emit(tag + "gradient.open", G, kSumTolerance);
    G = master_vector(N3, 45);
    grid_xc_gradient(at(G), at(Da), at(Da), s.bas, g, &slater, 1);
    emit(tag + "gradient.closed", G, kSumTolerance);
    std::vector<double> Fa = master_vector(N3 * M, 46), Fb = master_vector(N3 * M, 47);
    grid_xc_matrix_derivatives(at(Fa), at(Fb), at(Da), at(Db), s.bas, g, &pbe, 0);
    emit(tag + "matrix_derivatives.alpha", Fa, kSumTolerance);
    emit(tag + "matrix_derivatives.beta", Fb, kSumTolerance);
    std::vector<double> H = master_vector(N3 * (N3 + 1) / 2, 48);
    grid_xc_hessian(at(H), at(Da), at(Db), s.bas, g, &pbe, 0);
    emit(tag + "hessian", H, kSumTolerance);
  }

  // The expansion drivers and the VGGA model matrices (NEW partition only:
  // they share the walk of the drivers above).
  if (partition < 0) {
    const FunctionalDescriptor model = vgga_slater();
    grid_xc_expansion_energy_matrix(s.mol, s.bas, g, at(weights), at(Da), at(Db), at(Va), at(Vb), &ex, &ec, &pbe, 0, 1);
    emit(tag + "expansion.energy", {ex, ec}, kSumTolerance);
    emit(tag + "expansion.matrix", Va, kSumTolerance);
    const std::vector<double> Pa = held_by_master(xc_dm_test::density(s.nbf, 2, 51, 0.05)),
                              Pb = held_by_master(xc_dm_test::density(s.nbf, 2, 52, 0.05));
    grid_xc_expansion_linear_response(s.mol, s.bas, g, at(weights), at(Da), at(Db), at(Pa), at(Pb), at(Va), at(Vb),
                                      &pbe, 1, 0, 1);
    emit(tag + "expansion.linear", Va, kSumTolerance);
    grid_xc_expansion_quadratic_response(s.mol, s.bas, g, at(weights), at(Da), at(Db), at(Pa), at(Pb), at(Va), at(Vb),
                                         &pbe, 1, 0, 1);
    emit(tag + "expansion.quadratic", Va, kSumTolerance);
    grid_xc_energy_matrix_vgga(s.mol, s.bas, g, at(weights), at(Da), at(Db), at(Va), at(Vb), &model, 0, 1);
    emit(tag + "vgga.alpha", Va, kSumTolerance);
    emit(tag + "vgga.beta", Vb, kSumTolerance);
    std::vector<double> pg(model.vgga_terms, 0.0);
    grid_xc_parameter_gradient_vgga(s.mol, s.bas, g, at(weights), at(Da), at(Db), at(Pa), at(Pb), at(pg), &model, 0, 1);
    emit(tag + "vgga.parameter_gradient", pg, kSumTolerance);
  }

  // The adaptive grid from the open-shell density: the chosen codes.
  {
    Grid* a = uniform_grid(s.bas->xyz, s.N, partition, 6, 50, 50, 2.0);
    a->accuracy[0] = 1e-6;
    a->accuracy[1] = 1e-5;
    FunctionalDescriptor f = pbe;
    grid_construct_adaptive(s.bas, a, at(Da), at(Db), &f, 0, 1);
    emit_adaptive_grid(tag, a);
  }
  mem_release(g);
}

}  // namespace

void run_xc_dm() {
  ProbeSystem s;
  s.load(water(), fit_test::kSmallLibrary);
  bas_compute_extents(s.bas, 1e-14);
  // Made-up atomic solutions for the atomic-density ("OLD") partition.
  for (int32_t a = 0; a < s.N; ++a) {
    AtomBasis* b = s.bas->blocks[a];
    const std::vector<double> c = shared_vector(int64_t{b->nfunc} * b->nfunc, 11 + a);
    for (int32_t k = 0; k < b->nfunc * b->nfunc; ++k) b->atomic_matrix[k] = c[k];
    for (int32_t k = 0; k < b->nfunc; ++k) b->atomic_vector2[k] = k < 3 ? 2.0 - 0.5 * k : 0.0;
  }
  const std::vector<double> da = xc_dm_test::density(s.nbf, 4, 21), db = xc_dm_test::density(s.nbf, 3, 22);
  family(s, -1, da, db, false);
  family(s, 0, da, db, false);
  family(s, 4, da, db, true);
  mem_release(s.mol);
}

}  // namespace kelvane::library_probe
