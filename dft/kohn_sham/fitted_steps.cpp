// Record-level steps of the fitted-density SCF codes.
#include "dft/kohn_sham/fitted_steps.h"

#include <cstdio>
#include <vector>

#include "xc/functional.h"
#include "grid/grid_record.h"
#include "dft/kohn_sham/ks_records.h"
#include "dft/kohn_sham/ks_xc.h"
#include "grid/xc_fitted.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

// The structures of a grid step, read on every node and released together.
struct GridStructures {
  // Members are initialised in the order of declaration, and fit is read from mol, so mol has to
  // stay first. The destructor passes only mol to mem_release.
  Molecule* mol;
  Basis* fit;
  Grid* grid;
  GridStructures(const char* molecule, const char* fit_basis, const char* grid_name)
      : mol(mol_read(1, molecule)), fit(bas_read(1, fit_basis, mol)), grid(grid_read(1, grid_name)) {}
  ~GridStructures() { mem_release(mol); }
  // A copy would hold the same pointers and its destructor would release mol a second time.
  GridStructures(const GridStructures&) = delete;
  GridStructures& operator=(const GridStructures&) = delete;
};

// The coefficient vectors (beta a copy of alpha when closed) and the
// reference; with an expansion order the deviations from half the
// reference, which is halved in place.
struct FittedInputs {
  std::vector<double> a, b, reference;
  bool expanded = false;
};

// Nodes other than the master get empty vectors but a valid expanded flag, which is set before the
// early return: every node must take the same branch into the collective grid routines.
FittedInputs read_fitted_inputs(const char* alpha, const char* beta, const char* reference,
                                const FunctionalDescriptor& functional, int32_t closed, int64_t m) {
  FittedInputs in;
  in.expanded = functional.expansion_order != 0;
  if (!ks_master()) return in;
  in.reference = ks_read_vector(reference, m);
  in.a = ks_read_vector(alpha, m);
  in.b = closed ? in.a : ks_read_vector(beta, m);
  // The reference is halved first, because half of it belongs to each spin. A reference
  // coefficient of 1.0 with an alpha coefficient of 0.6 leaves 0.5 and a deviation of 0.1. In the
  // closed case b is a separate copy, so it needs its own subtraction.
  if (in.expanded) {
    vec_scale(in.reference.data(), 0.5, m);
    vec_axpy(in.a.data(), in.reference.data(), -1.0, m);
    vec_axpy(in.b.data(), in.reference.data(), -1.0, m);
  }
  return in;
}

// Gives the collective routines a null pointer on every node but the master, whatever an empty
// vector's data() would return there.
template <class T>
T* on_master(std::vector<T>& v) {
  return ks_master() ? v.data() : nullptr;
}

}  // namespace

// All input is read before the first write, so the records may coincide, as in a closed-shell call
// that passes one name for alpha and beta: both writes then store the same vector.
void dft_fit_coefficients_records(const char* metric, const char* alpha, const char* beta, const char* rhs,
                                  double* energy, int32_t m, int32_t spins) {
  if (!ks_master()) return;
  const std::vector<double> M = ks_read_vector(metric, scf_packed_size(m));
  const std::vector<double> g = ks_read_vector(rhs, spins == 2 ? 2 * static_cast<int64_t>(m) : m);
  // Alpha, beta and their sum lie one after another, so with two spins a single product call fills
  // ca and cb from the two halves of g.
  std::vector<double> c(3 * static_cast<size_t>(m));
  double* ca = c.data();
  double* cb = ca + m;
  double* total = cb + m;
  const double* ga = g.data();
  const double* gb = spins == 2 ? ga + m : ga;
  // Products with the inverse metric are summed in twice the precision:
  // its elements reach 1/lambda_min while the coefficients are of order
  // one, and a plain sum would put rounding noise of 1e-7 Eh into the
  // Coulomb and exchange-correlation energies of a benzene-sized molecule.
  vec_packed_times_vectors_compensated(M.data(), g.data(), ca, m, spins == 2 ? 2 : 1);
  if (spins != 2) vec_copy(cb, ca, m);
  vec_copy(total, ca, m);
  vec_axpy(total, cb, 1.0, m);
  scf_write_doubles(alpha, 0, ca, m);
  scf_write_doubles(beta, 0, cb, m);
  // Only the first m doubles are replaced; with two spins the second half of the record still
  // holds the beta projections. The energy below uses g, the copy in memory, and is not affected.
  scf_write_doubles(rhs, 0, total, m);
  // For one spin gb is ga and total is 2 c, so the sum is 2 g.c: with m = 1, M = 0.5 and g = 2, c
  // is 1, total is 2 and the energy is 4.
  if (energy != nullptr) *energy = 0.5 * vec_dot(ga, total, m) + 0.5 * vec_dot(gb, total, m);
}

void dft_fit_potential_records(const char* metric, const char* alpha, const char* beta, const char* common,
                               const char* copy, int32_t m, int32_t spins) {
  if (!ks_master()) return;
  const std::vector<double> M = ks_read_vector(metric, scf_packed_size(m));
  const std::vector<double> u = ks_read_vector(common, m);
  std::vector<double> p(2 * static_cast<size_t>(m));
  // The beta vector is appended to alpha so that one product call treats both spins.
  std::vector<double> ab = ks_read_vector(alpha, m);
  if (spins == 2) {
    const std::vector<double> b = ks_read_vector(beta, m);
    ab.insert(ab.end(), b.begin(), b.end());
  }
  // Summed in twice the precision, as the coefficients above.
  vec_packed_times_vectors_compensated(M.data(), ab.data(), p.data(), m, spins == 2 ? 2 : 1);
  if (spins != 2) vec_copy(p.data() + m, p.data(), m);
  // This has to precede the loop, which adds u to p in place. The first m doubles of the copy
  // record are left untouched.
  if (copy != nullptr) scf_write_doubles(copy, m, p.data(), 2 * static_cast<int64_t>(m));
  for (int32_t s = 0; s < 2; ++s) {
    vec_axpy(p.data() + s * m, u.data(), 1.0, m);
    scf_write_doubles(s == 0 ? alpha : beta, 0, p.data() + s * m, m);
  }
}

// The order is fixed: adapt the grid, size and compute the weights for its new point count, then
// integrate. The results ex and ec are set on the master only.
void dft_xc_fitted_records(const char* molecule, const char* fit_basis, const char* grid, const char* weights,
                           const char* alpha, const char* beta, const char* potential_a, const char* potential_b,
                           const char* reference, const FunctionalDescriptor& functional, double* ex, double* ec,
                           int32_t closed, int32_t build_grid, int32_t new_weights) {
  GridStructures g(molecule, fit_basis, grid);
  const int64_t m = g.fit->nfunc;
  if (build_grid != 0) {
    std::vector<double> a, b, r;
    if (ks_master()) {
      r = ks_read_vector(reference, m);
      a = ks_read_vector(alpha, m);
      b = closed ? a : ks_read_vector(beta, m);
    }
    // The adaptation takes the full coefficients and the full reference. They are read separately
    // here because read_fitted_inputs may turn its own vectors into deviations.
    ks_grid_adapt(g.mol, g.fit, g.grid, on_master(a), on_master(b), on_master(r), functional, closed, 1);
    if (ks_master()) {
      std::printf(" grid: %8d\n", g.grid->npoints[0]);
      grid_write(grid, g.grid);
    }
  }
  FittedInputs in = read_fitted_inputs(alpha, beta, reference, functional, closed, m);
  std::vector<double> w;
  // Sized only now, since a rebuild can change the number of points.
  if (ks_master()) w.resize(static_cast<size_t>(g.grid->npoints[0]));
  // A rebuilt grid makes the stored weights stale, so they are recomputed even when new_weights is
  // 0. The temporary reference vector lives until the call returns, which keeps its pointer valid.
  if (build_grid != 0 || new_weights != 0) {
    ks_grid_weights(g.mol, g.fit, g.grid, on_master(w), ks_master() ? ks_read_vector(reference, m).data() : nullptr, 1);
    if (ks_master()) scf_write_doubles(weights, 0, w.data(), g.grid->npoints[0]);
  } else if (ks_master()) {
    scf_read_doubles(weights, 0, w.data(), g.grid->npoints[0]);
  }
  std::vector<double> v;
  if (ks_master()) v.assign(2 * static_cast<size_t>(m), 0.0);
  double e[2] = {0, 0};
  // The expanded routine takes a non-const descriptor, so it gets a copy and the caller's stays
  // unchanged.
  FunctionalDescriptor copy = functional;
  if (in.expanded)
    grid_xc_energy_potential_expanded(g.mol, g.fit, g.grid, on_master(w), on_master(in.a), on_master(in.b),
                                      on_master(in.reference), on_master(v), ks_master() ? v.data() + m : nullptr,
                                      &e[0], &e[1], &copy, closed, 1);
  else
    ks_xc_energy_potential(g.mol, g.fit, g.grid, on_master(w), on_master(in.a), on_master(in.b), on_master(v),
                           ks_master() ? v.data() + m : nullptr, &e[0], &e[1], functional, closed, 1);
  if (!ks_master()) return;
  // A closed-shell run takes its beta potential from alpha, so both records can be written alike,
  // even when they are one record.
  if (closed) vec_copy(v.data() + m, v.data(), m);
  scf_write_doubles(potential_a, 0, v.data(), m);
  scf_write_doubles(potential_b, 0, v.data() + m, m);
  *ex = e[0];
  *ec = e[1];
}

// The gradient record must already hold the other contributions: it is read, added to and written
// back whole. The expanded branch passes the halved reference and the deviations, the other one
// the vectors as stored.
void dft_xc_gradient_fitted_records(const char* molecule, const char* fit_basis, const char* grid,
                                    const char* gradient, const char* alpha, const char* beta,
                                    const char* reference, const FunctionalDescriptor& functional, int32_t closed) {
  tim_section("Ex. - Corr.  Gradient", '0');
  GridStructures g(molecule, fit_basis, grid);
  const int64_t m = g.fit->nfunc, n3 = 3 * static_cast<int64_t>(g.mol->natom);
  FittedInputs in = read_fitted_inputs(alpha, beta, reference, functional, closed, m);
  std::vector<double> G;
  if (ks_master()) G = ks_read_vector(gradient, n3);
  FunctionalDescriptor copy = functional;
  if (in.expanded)
    grid_xc_gradient_expanded(g.mol, g.fit, g.grid, on_master(in.a), on_master(in.b), on_master(in.reference),
                              on_master(G), &copy, closed);
  else
    ks_xc_gradient(g.mol, g.fit, g.grid, on_master(in.a), on_master(in.b), on_master(in.reference), on_master(G),
                   functional, closed);
  if (ks_master()) scf_write_doubles(gradient, 0, G.data(), n3);
  tim_section("Ex. - Corr.  Gradient", 'r');
}

// The weights record must belong to the current grid, because its length is taken from the grid's
// point count. For closed shells neither beta input is read and out_b is not written.
void dft_xc_kernel_fitted_records(const char* molecule, const char* fit_basis, const char* grid,
                                  const char* weights, const char* out_a, const char* out_b, const char* ground_a,
                                  const char* ground_b, const char* perturbed_a, const char* perturbed_b,
                                  const FunctionalDescriptor& functional, int32_t count, int32_t closed) {
  GridStructures g(molecule, fit_basis, grid);
  // The product is formed in 64 bits because m is.
  const int64_t m = g.fit->nfunc, sets = count * m;
  std::vector<double> ga, gb, pa, pb, w, va, vb;
  if (ks_master()) {
    ga = ks_read_vector(ground_a, m);
    gb = closed ? ga : ks_read_vector(ground_b, m);
    pa = ks_read_vector(perturbed_a, sets);
    pb = closed ? pa : ks_read_vector(perturbed_b, sets);
    w = ks_read_vector(weights, g.grid->npoints[0]);
    va.assign(static_cast<size_t>(sets), 0.0);
    vb.assign(static_cast<size_t>(sets), 0.0);
  }
  FunctionalDescriptor copy = functional;
  grid_xc_kernel_response_fitted(g.mol, g.fit, g.grid, on_master(w), on_master(ga), on_master(gb), on_master(pa),
                                 on_master(pb), on_master(va), on_master(vb), &copy, 1, count, closed, 1);
  if (!ks_master()) return;
  scf_write_doubles(out_a, 0, va.data(), sets);
  if (!closed) scf_write_doubles(out_b, 0, vb.data(), sets);
}

// Indices i and j count from first, since only the selected orbitals are loaded. The output record
// needs room for count (count + 1) / 2 packed matrices.
void dft_orbital_pair_densities(const char* orbitals, const char* out, int32_t first, int32_t count, int32_t n) {
  if (!ks_master()) return;
  const int64_t np = scf_packed_size(n);
  std::vector<double> C(static_cast<size_t>(count) * n), P(static_cast<size_t>(np));
  scf_read_doubles(orbitals, static_cast<int64_t>(first) * n, C.data(), static_cast<int64_t>(count) * n);
  for (int32_t i = 0; i < count; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      const double* ci = C.data() + static_cast<int64_t>(i) * n;
      const double* cj = C.data() + static_cast<int64_t>(j) * n;
      // Each pass overwrites all of P, so one buffer serves every pair. For n = 2, c_i = (1, 0)
      // and c_j = (0, 1) give P = (0, 0.5, 0): the off-diagonal element is stored once and not
      // doubled.
      for (int32_t p = 0, at = 0; p < n; ++p)
        for (int32_t q = 0; q <= p; ++q, ++at) P[at] = 0.5 * (ci[p] * cj[q] + cj[p] * ci[q]);
      // Pair (2, 1) has index 2 * 3 / 2 + 1 = 4 and starts at double 4 np.
      scf_write_doubles(out, (static_cast<int64_t>(i) * (i + 1) / 2 + j) * np, P.data(), np);
    }
}

}  // namespace kelvane
