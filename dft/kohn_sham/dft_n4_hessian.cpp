// Analytic second derivatives of theory DFT_N4: the explicit derivative
// terms and the orbital response of the coupled-perturbed Kohn-Sham
// equations, solved for the 3N coordinates and the three field components
// together, giving "Hessian" (3N + 3 variables), "DipoleX" and "Polariz".
#include <cmath>
#include <cstdio>
#include <vector>

#include "correlation/solvers.h"
#include "grid/grid_record.h"
#include "dft/kohn_sham/dft_n4.h"
#include "dft/kohn_sham/dft_n4_c6.h"
#include "dft/kohn_sham/dft_n4_run.h"
#include "dft/kohn_sham/ks_xc.h"
#include "grid/xc_dm.h"
#include "integrals/fock/coulomb_exchange.h"
#include "integrals/fock/ks_two_electron.h"
#include "integrals/fock/one_electron_gradient.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"
#include "scf/cp_response.h"
#include "scf/scf_energy.h"
#include "scf/scf_records.h"
#include "scf/scf_step.h"

namespace kelvane {

namespace {

bool master() { return run_state.master != 0; }

// Sizes of the stage: perturbations G = 3N + 3, rotation parameters m
// (alpha block ma first), occupied pairs E (alpha Ea first).
struct Stage : DftN4Run {
  int32_t n3, G;
  // These counts are 64-bit because they are multiplied by G and by the subspace size to give
  // record lengths.
  int64_t m, ma, E, Ea;
  // the grid's terms: none for Hartree-Fock, nor in the default arithmetic
  // for a functional without exchange, correlation or C6 terms (all of
  // them zero: functional "HF")
  bool grid;
  explicit Stage(const DftN4Input& input) : DftN4Run(input) {
    // A zero grid_terms switches the grid off in either arithmetic. With the reference kernels on,
    // a functional without any grid contribution still goes through the grid code.
    grid = in.grid_terms != 0 &&
           !(!rt_reference_kernels() && ks_xc_is_empty(in.functional) && in.functional.c6_flag == 0);
    n3 = 3 * natom;
    G = n3 + 3;
    // One parameter per pair of an occupied and a virtual orbital, one spin after the other. With
    // n=5, na=2, nb=1 in an open shell, ma=2*3=6 and m=6+1*4=10, while Ea=3 and E=3+1=4. A closed
    // shell keeps the alpha block alone.
    ma = static_cast<int64_t>(na) * (n - na);
    m = closed ? ma : ma + static_cast<int64_t>(nb) * (n - nb);
    Ea = static_cast<int64_t>(na) * (na + 1) / 2;
    E = closed ? Ea : Ea + static_cast<int64_t>(nb) * (nb + 1) / 2;
  }
};

// Other nodes get an empty vector, so the contents may be touched only under master() or passed on
// through on_master(). The offset counts doubles, like the count.
std::vector<double> read_on_master(const char* name, int64_t count, int64_t offset = 0) {
  std::vector<double> v;
  if (!master()) return v;
  v.resize(static_cast<size_t>(count));
  scf_read_doubles(name, offset, v.data(), count);
  return v;
}

// Gives the other nodes an explicit null instead of the data pointer of an empty vector.
double* on_master(std::vector<double>& v) { return master() ? v.data() : nullptr; }

// The explicit second derivatives: one-electron, repulsion and field terms
// over all G variables, then the Coulomb, exchange and exchange-correlation
// terms of the nuclear block.
void explicit_terms(const Stage& st) {
  const int32_t closed = st.closed ? 1 : 0;
  jk_one_electron_hessian("Molecule", "Basis", st.in.ecp, "D", "W", "Hessian", st.in.four, st.cutoff);
  dft_add_coulomb_hessian("Hessian", "D", "Molecule", "Basis", st.cutoff);
  if (st.a != 0)
    dft_add_exchange_hessian("Hessian", "Da", "Db", "QNN", "Molecule", "Basis", st.op, closed, st.a,
                             st.cutoff);
  // The C6 terms below use the same grid, so this return skips them as well.
  if (!st.grid) return;
  dft_add_xc_hessian("Hessian", "Da", "Db", "Molecule", "Basis", "Grid", st.in.functional, closed);
  if (st.in.functional.c6_flag != 0)
    dft_add_c6_hessian("Hessian", "Da", "Db", "Molecule", "Basis", "Grid", st.in.functional, closed);
}

// Derivative Fock matrices of the G perturbations ("Fax", "Fbx") and the
// overlap derivatives ("Dax") at fixed densities.
void derivative_matrices(const Stage& st) {
  const int32_t closed = st.closed ? 1 : 0;
  jk_one_electron_derivative_matrices("Molecule", "Basis", st.in.ecp, "Dax", "Fax", st.in.four, 1, st.cutoff);
  dft_add_coulomb_fock_derivatives("Fax", "D", "Molecule", "Basis", st.cutoff);
  // At this point "Fax" holds only the one-electron and Coulomb parts, which are the same for both
  // spins. The copy must come before exchange and the grid terms, which differ between the spins.
  if (!st.closed && master()) {
    std::vector<double> F = read_on_master("Fax", st.G * st.np);
    scf_write_doubles("Fbx", 0, F.data(), st.G * st.np);
  }
  if (st.a != 0)
    dft_add_exchange_fock_derivatives("Fax", "Fbx", "Da", "Db", "QNN", "Molecule", "Basis", st.op, closed, st.a,
                                      st.cutoff);
  if (!st.grid) return;
  dft_add_xc_fock_derivatives("Fax", "Fbx", "Da", "Db", "Molecule", "Basis", "Grid", st.in.functional, closed);
  if (st.in.functional.c6_flag != 0)
    dft_add_c6_fock_derivatives("Fax", "Fbx", "Da", "Db", "Molecule", "Basis", "Grid", st.in.functional, closed);
}

// Fock responses "Fax" ("Fbx") of `count` perturbed spin densities "Dax"
// ("Dbx"): Coulomb of the total change, exact exchange and the
// exchange-correlation kernel.
void response_fock(const Stage& st, Basis* basis, Grid* grid, int32_t count) {
  if (count < 1) return;
  const int64_t np = st.np, total = count * np;
  const int32_t closed = st.closed ? 1 : 0;
  // The stored integrals can serve only pure Hartree-Fock: full exchange, the plain 1/r operator
  // and no grid terms. Any other case falls through to the separate Coulomb, exchange and kernel
  // steps.
  if (st.in.integrals != nullptr && !st.grid && st.a == 1.0 && st.op == nullptr &&
      !rt_reference_kernels()) {
    if (closed) jk_fock_stored_multi("Fax", "Dax", st.in.integrals, st.n, count);
    else jk_fock_stored_multi_uhf("Fax", "Fbx", "Dax", "Dbx", st.in.integrals, st.n, count);
    return;
  }
  if (closed) {
    dft_build_coulomb_matrices("Fax", "Dax", "Molecule", "Basis", count, st.cutoff);
    if (master()) {
      std::vector<double> J = read_on_master("Fax", total);
      // "Dax" holds the change of one spin only, and in a closed shell the total change is twice
      // that. The exchange step below takes the same "Dax" unscaled, since exchange acts within
      // one spin.
      vec_scale(J.data(), 2.0, total);
      scf_write_doubles("Fax", 0, J.data(), total);
    }
  } else {
    if (master()) {
      std::vector<double> sum = read_on_master("Dax", total), b = read_on_master("Dbx", total);
      vec_axpy(sum.data(), b.data(), 1.0, total);
      // "Fbx" serves here as scratch for the total density, which is the input of the Coulomb
      // build below. "Dax" and "Dbx" stay intact for the exchange and kernel steps.
      scf_write_doubles("Fbx", 0, sum.data(), total);
    }
    dft_build_coulomb_matrices("Fax", "Fbx", "Molecule", "Basis", count, st.cutoff);
    if (master()) {
      std::vector<double> J = read_on_master("Fax", total);
      // Both spins feel the same Coulomb response, so the beta matrices start as a copy of it.
      // This also overwrites the density parked in "Fbx".
      scf_write_doubles("Fbx", 0, J.data(), total);
    }
  }
  if (st.a != 0)
    dft_build_exchange_matrices("Fax", "Fbx", "Dax", "Dbx", "QNN", "Molecule", "Basis", st.op, 0, count, closed, 1,
                                st.a, st.cutoff);
  // The caller passes a null grid when st.grid is false, so this return has to precede the use of
  // grid->npoints below.
  if (!st.grid) return;
  // Read only now, so that the arrays already contain the Coulomb and exchange parts when the
  // kernel is applied to them.
  std::vector<double> Fa = read_on_master("Fax", total), Pa = read_on_master("Dax", total);
  std::vector<double> Fb, Pb;
  if (!closed) {
    Fb = read_on_master("Fbx", total);
    Pb = read_on_master("Dbx", total);
  }
  std::vector<double> D = read_on_master("Da", np), Db = closed ? D : read_on_master("Db", np);
  std::vector<double> weights = read_on_master("grid_W", grid->npoints[0] + 1);
  // In a closed shell the beta arguments point to the alpha arrays, as Fb and Pb are left empty.
  grid_xc_kernel_response(on_master(Fa), master() ? (closed ? Fa.data() : Fb.data()) : nullptr, on_master(Pa),
                          master() ? (closed ? Pa.data() : Pb.data()) : nullptr, on_master(D), on_master(Db), basis,
                          grid, on_master(weights), &st.in.functional, closed, count);
  // The records must be up to date before the C6 step, which works on them by name and not on
  // these arrays.
  if (master()) {
    scf_write_doubles("Fax", 0, Fa.data(), total);
    if (!closed) scf_write_doubles("Fbx", 0, Fb.data(), total);
  }
  if (st.in.functional.c6_flag != 0)
    dft_add_c6_response("Fax", "Fbx", "Dax", "Dbx", "Da", "Db", "Molecule", "Basis", "Grid", "grid_W",
                        st.in.functional, count, closed);
}

// The order must match the sizes array in dft_run_four_index_hessian, which pairs names and
// lengths by index. The records are freed in reverse order of allocation.
const char* const kScratch[] = {"Yx", "Xx", "Wx", "Sx", "Fax", "Dax", "Fbx", "Dbx", "scfH", "scfG", "scfX", "scfXAX",
                                "scfXY"};

}  // namespace

// Control runs from the explicit terms to the right-hand sides, the iterative solution for all
// perturbations at once and the contraction of the solution into "Hessian". The field rows are
// then copied out as "DipoleX" and "Polariz". All nodes go through the same steps, with record
// bookkeeping and printing left to the master.
void dft_run_four_index_hessian(const DftN4Input& in) {
  const Stage st(in);
  for (const char* label : {"Coulomb-type Integrals", "Two-Electron Integrals", "Numerical Integration",
                            "SCF 2nd Derivatives"})
    tim_section(label, '0');
  tim_section("SCF 2nd Derivatives", '-');
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  Grid* grid = st.grid ? grid_read(1, "Grid") : nullptr;
  const int32_t G = st.G, n = st.n;
  explicit_terms(st);

  // The largest number of trial vectors the subspace records can hold. Three atoms give G=12, so
  // 20 iterations allow M=21*12=252.
  const int64_t M = static_cast<int64_t>(in.data.iterations[1] + 1) * G;
  const int64_t np = st.np, m = st.m, E = st.E;
  if (master()) {
    const int64_t sizes[] = {m * G, m * G, E * G, E * G, np * G, np * G, st.closed ? 1 : np * G,
                             st.closed ? 1 : np * G, m, M * m, M * m, M * (M + 1) / 2, M * G};
    for (int32_t k = 0; k < 13; ++k) rec_allocate(kScratch[k], 8 * sizes[k]);
  }
  // Has to follow the allocation above, because it fills "Fax", "Dax" and, for an open shell,
  // "Fbx".
  derivative_matrices(st);
  // Offsets of the beta block within one vector of rotation parameters and within one vector of
  // occupied pairs.
  const int32_t yb = static_cast<int32_t>(st.ma), wb = static_cast<int32_t>(st.Ea);
  const int32_t ms = static_cast<int32_t>(m), es = static_cast<int32_t>(E);
  // "Dax" still holds the overlap derivatives here, and both spins read them. The beta call must
  // therefore come before "Dax" is reused for densities below.
  scf_cp_right_hand_sides("Yx", "Wx", "Sx", "Fax", "Dax", "Ca", "ea", 0, 0, ms, es, n, st.na, G);
  if (!st.closed) scf_cp_right_hand_sides("Yx", "Wx", "Sx", "Fbx", "Dax", "Cb", "eb", yb, wb, ms, es, n, st.nb, G);

  // The overlap response of the nuclear perturbations.
  scf_cp_overlap_density("Dax", "Ca", "Sx", 0, es, n, st.na, st.n3);
  if (!st.closed) scf_cp_overlap_density("Dbx", "Cb", "Sx", wb, es, n, st.nb, st.n3);
  response_fock(st, basis, grid, st.n3);
  scf_cp_add_matrix("Yx", "Wx", "Fax", "Ca", 0, 0, ms, es, n, st.na, st.n3);
  if (!st.closed) scf_cp_add_matrix("Yx", "Wx", "Fbx", "Cb", yb, wb, ms, es, n, st.nb, st.n3);
  // "Wx" must already include the response added just above. The factor 2.0 lets the single
  // closed-shell block stand for both spins; an open shell adds each spin with 1.0.
  if (master()) {
    if (st.closed) {
      scf_hessian_add_overlap_terms("Hessian", "Sx", "Wx", 2.0, 0, es, st.na, G);
    } else {
      scf_hessian_add_overlap_terms("Hessian", "Sx", "Wx", 1.0, 0, es, st.na, G);
      scf_hessian_add_overlap_terms("Hessian", "Sx", "Wx", 1.0, wb, es, st.nb, G);
    }
    scf_diagonal_preconditioner("scfH", nullptr, "ea", "eb", 0.25, 0, n, st.na, st.nb, in.data.restricted, 0);
  }

  // A X = -Y for all G right-hand sides in one subspace.
  std::vector<double> residuals(static_cast<size_t>(G), 0.0);
  const double threshold = in.data.convergence[1];
  int32_t nsub = 0, nnew = 0;
  // This first call, with nsub and nnew both zero, sets up the starting trial vectors. Later calls
  // take in the products in "scfG" and update both counters; nnew=0 means that nothing is left to
  // solve.
  corr_subspace_linear_step("Xx", "Yx", "scfX", "scfG", "scfH", "scfXAX", "scfXY", nullptr, residuals.data(),
                            &threshold, nullptr, &nsub, &nnew, G, ms);
  // A round starts only if G more vectors would still fit after the present ones. With G=12 and
  // M=252, nsub=216 and nnew=12 give 240 and the loop goes on; nsub=228 gives 252 and it stops.
  for (int32_t r = 0; nnew > 0 && nsub + nnew + G < M; ++r) {
    // The new trial vectors lie behind the nsub earlier ones, and their products go to the same
    // position in "scfG".
    const int32_t at = nsub * ms;
    scf_cp_response_density("Dax", "Ca", "scfX", at, ms, n, st.na, nnew);
    if (!st.closed) scf_cp_response_density("Dbx", "Cb", "scfX", at + yb, ms, n, st.nb, nnew);
    response_fock(st, basis, grid, nnew);
    scf_cp_apply_response("scfG", "scfX", "Fax", "Ca", "ea", at, ms, n, st.na, nnew);
    if (!st.closed) scf_cp_apply_response("scfG", "scfX", "Fbx", "Cb", "eb", at + yb, ms, n, st.nb, nnew);
    corr_subspace_linear_step("Xx", "Yx", "scfX", "scfG", "scfH", "scfXAX", "scfXY", nullptr, residuals.data(),
                              &threshold, nullptr, &nsub, &nnew, G, ms);
    if (master()) {
      double nuclear = 0, field = 0;
      // The first n3 residuals belong to the coordinates and the last three to the field; each
      // group is printed as the root of its sum of squares.
      for (int32_t k = 0; k < G; ++k) (k < st.n3 ? nuclear : field) += residuals[k] * residuals[k];
      std::printf(" It=%2d: K=%4d g=%10.8lf,%10.8lf\n", r, nsub, std::sqrt(nuclear), std::sqrt(field));
      if (nnew == 0) std::printf(" converged!\n");
      std::fflush(stdout);
    }
  }
  // Responses that did not converge within the subspace make no Hessian.
  if (nnew > 0) {
    if (master()) {
      std::printf("\n DFT_N4 second derivatives: the response equations did not converge within %lld subspace"
                  " vectors (iterations=,%d in group '$scf'); no Hessian is reported\n",
                  static_cast<long long>(M), in.data.iterations[1]);
      for (int32_t k = 12; k >= 0; --k) rec_free(kScratch[k]);
    }
    mem_release(mol);
    run_fatal_stop();
  }
  // As with the overlap terms, the closed shell counts its one block twice. The beta block starts
  // at yb and has its own numbers of virtual and occupied orbitals.
  if (master()) {
    if (st.closed) {
      scf_hessian_add_response_terms("Hessian", "Xx", "Yx", 2.0, 0, ms, n - st.na, st.na, G);
    } else {
      scf_hessian_add_response_terms("Hessian", "Xx", "Yx", 1.0, 0, ms, n - st.na, st.na, G);
      scf_hessian_add_response_terms("Hessian", "Xx", "Yx", 1.0, yb, ms, n - st.nb, st.nb, G);
    }
    for (int32_t k = 12; k >= 0; --k) rec_free(kScratch[k]);
  }
  tim_section("SCF 2nd Derivatives", '+');
  for (const char* label : {"Coulomb-type Integrals", "Two-Electron Integrals", "Numerical Integration",
                            "SCF 2nd Derivatives"})
    tim_section(label, 'r');
  if (master()) {
    // The last three rows: field-coordinate block and field-field block.
    const int64_t n3 = st.n3, start = n3 * (n3 + 1) / 2;
    std::vector<double> rows = read_on_master("Hessian", 3 * n3 + 6, start);
    std::vector<double> dx(static_cast<size_t>(3 * n3)), polariz(33, 0.0);
    int64_t k = 0;
    for (int32_t c = 0; c < 3; ++c) {
      // Turns rows by field component into an array by coordinate, with the three components
      // adjacent. For n3=6, c=1 and x=2, element 9 of rows goes to dx[7].
      for (int64_t x = 0; x < n3; ++x) dx[3 * x + c] = rows[k++];
      // The field block stays packed in the order xx, yx, yy, zx, zy, zz, and its values are
      // copied without a change of sign.
      for (int32_t d = 0; d <= c; ++d) polariz[c * (c + 1) / 2 + d] = rows[k++];
    }
    scf_write_doubles("DipoleX", 0, dx.data(), 3 * n3);
    scf_write_doubles("Polariz", 0, polariz.data(), 6);
  }
  mem_release(mol);
}

}  // namespace kelvane
