// The fractional-occupation Kohn-Sham SCF.
#include "dft/kohn_sham/fractional_scf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "xc/functional.h"
#include "grid/grid_record.h"
#include "dft/kohn_sham/fitted_steps.h"
#include "dft/kohn_sham/ks_gradient.h"
#include "dft/kohn_sham/ks_records.h"
#include "dft/kohn_sham/ks_xc.h"
#include "input/options.h"
#include "integrals/drivers/fit_coulomb_setup.h"
#include "integrals/drivers/fit_half_transformed.h"
#include "integrals/drivers/fit_record_wrappers.h"
#include "integrals/drivers/fit_three_centre_gradient.h"
#include "integrals/drivers/fit_records.h"
#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/drivers/one_electron_records.h"
#include "linalg/diag.h"
#include "linalg/diis.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/mbf/construction.h"
#include "molecule/molecule.h"
#include "ri/ri_exchange.h"
#include "integrals/drivers/ri_transform.h"
#include "runtime/runtime.h"
#include "scf/occupations.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

// The DIIS history of the master: at most `depth` Fock matrices and error
// vectors (P doubles each) overwritten cyclically, with the packed matrix of
// error inner products.
struct DiisHistory {
  int32_t depth = 0, length = 0, slot = -1;
  int64_t size = 0;
  std::vector<double> fock, error, B, coef;
  DiisHistory(int32_t d, int64_t p)
      : depth(d), size(p), fock(static_cast<size_t>(d * p)), error(static_cast<size_t>(d * p)),
        B(static_cast<size_t>(d * (d + 1) / 2)), coef(static_cast<size_t>(d)) {}
  // Stores F and its error vector G and replaces F by the extrapolation.
  void extrapolate(double* F, const double* G) {
    length = length + 1 < depth ? length + 1 : depth;
    slot = slot + 1 >= length ? 0 : slot + 1;
    vec_copy(fock.data() + slot * size, F, size);
    vec_copy(error.data() + slot * size, G, size);
    for (int32_t i = 0; i < length; ++i) {
      const int32_t r = i > slot ? i : slot, c = i > slot ? slot : i;
      B[static_cast<size_t>(r) * (r + 1) / 2 + c] = vec_dot(error.data() + i * size, G, size);
    }
    la_diis_coefficients(B.data(), coef.data(), length);
    vec_fill(F, 0.0, size);
    for (int32_t i = 0; i < length; ++i) vec_axpy(F, fock.data() + i * size, coef[i], size);
  }
};

// The occupation-scaled rows c_i sqrt(o_i) of the first k orbitals into
// "scf_Co" (master).
void write_scaled_orbitals(const double* C, const double* o, int32_t n, int32_t k) {
  std::vector<double> scaled(C, C + static_cast<int64_t>(k) * n);
  for (int32_t i = 0; i < k; ++i) vec_scale(scaled.data() + static_cast<int64_t>(i) * n, std::sqrt(o[i]), n);
  scf_write_doubles("scf_Co", 0, scaled.data(), static_cast<int64_t>(k) * n);
}

// Minus the fitted exchange matrix of the occupied orbitals, weighted by
// their occupations, into "FKa" (every node calls): the first k rows
// c_i sqrt(o_i) of "scf_Co", their half-transformed three-index integrals
// (released again, their size follows k) and the exchange through the
// inverse metric "invA".
void fitted_exchange(const double* C, const double* o, int32_t n, int32_t k, int32_t four, double cutoff) {
  if (ks_master()) write_scaled_orbitals(C, o, n, k);
  tim_section("Exchange Matrix", '-');
  intd_half_transformed_coulomb_records("scf_Vmno", "scf_Co", "Molecule", "Basis", "Basis2", "Kpr", "Krr", 0, k, 1,
                                        four, cutoff);
  ri_exchange_matrix("FKa", "scf_Vmno", "invA", k, 0);
  rec_free("scf_Vmno");
  tim_section("Exchange Matrix", '+');
}

}  // namespace

int32_t dft_update_occupations(const char* occupations, const char* energies, double electrons, double width,
                               int32_t n, int32_t ttype) {
  std::vector<double> o(static_cast<size_t>(n));
  if (ttype < 0) {
    scf_read_doubles(occupations, 0, o.data(), n);
    int32_t k = 0;
    for (int32_t i = 0; i < n; ++i)
      if (o[i] > 0) k = i + 1;
    return k;
  }
  const std::vector<double> e = ks_read_vector(energies, n);
  const int32_t k = scf_fractional_occupations(o.data(), e.data(), width, electrons, n, ttype);
  scf_write_doubles(occupations, 0, o.data(), n);
  return k;
}

namespace {

// Packed sum over the first k orbitals (rows of `orbitals`) of
// w_i c_i c_i^T, written to `density` (master).
void weighted_density(const char* density, const char* orbitals, const std::vector<double>& w, int32_t n,
                      int32_t k) {
  const int64_t np = scf_packed_size(n);
  std::vector<double> D(static_cast<size_t>(np), 0.0);
  if (k > 0) {
    std::vector<double> C = ks_read_vector(orbitals, static_cast<int64_t>(k) * n), scaled = C;
    for (int32_t i = 0; i < k; ++i) vec_scale(scaled.data() + static_cast<int64_t>(i) * n, w[i], n);
    la_multiply_blocked(scaled.data(), C.data(), D.data(), n, k, n, 1, -1, 0, 1.0, 0.0);
  }
  scf_write_doubles(density, 0, D.data(), np);
}

// Adds the gradient of the fitted exact exchange alpha Tr(Da FKa) of the
// occupation-scaled orbitals: with B = (P|i'j') the energy is
// -alpha sum B V^-1 B; the three-index weights -2 alpha B V^-1, turned back
// to half-transformed form, and the metric weights alpha V^-1 B^T B V^-1
// give its integral derivatives (the orbital response is in the
// energy-weighted density). The metric weights are those of the inverse
// that "invA" holds (cut and method).
void fitted_exchange_gradient(double alpha, int32_t n, int32_t m, int32_t k, int32_t four, double cutoff,
                              double cut, int32_t method) {
  const int64_t mm = int64_t{m} * (m + 1) / 2;
  if (ks_master()) {
    rec_allocate("scf_Co", 8 * int64_t{n} * k);
    write_scaled_orbitals(ks_read_vector("Ca", int64_t{k} * n).data(), ks_read_vector("oa", k).data(), n, k);
    scf_write_doubles("scf_PMM", 0, std::vector<double>(static_cast<size_t>(mm), 0.0).data(), mm);
  }
  intd_half_transformed_coulomb_records("scf_Vmno", "scf_Co", "Molecule", "Basis", "Basis2", "Kpr", "Krr", 0, k, 1,
                                        four, cutoff);
  ri_transform_mno_to_mvo("scf_Vmoo", "scf_Vmno", "scf_Co", 0, k, k);
  double ek = 0;
  ri_exchange_from_three_index("scf_Vmoo", "invA", "scf_Pmoo", "scf_PMM", &ek, 2 * alpha, 0, 1, k, k, k, m);
  ri_back_transform_mxo_to_mno("scf_Pmoo", "scf_Vmno", "scf_Vmno", "scf_Co", 0, k, k, 0);
  intd_half_transformed_coulomb_gradient("scf_Vmno", "scf_Co", "Gradient", "Molecule", "Basis", "Basis2", "Kpr",
                                         "Krr", 0, k, four, cutoff);
  intd_fit_metric_weights_of_inverse("scf_PMM", "Molecule", "Basis2", cut, method);
  intd_fit_metric_gradient_records("scf_PMM", "Gradient", "Molecule", "Basis2", 0.0);
  // Newest first.
  for (const char* name : {"scf_Pmoo", "scf_Vmoo", "scf_Vmno"}) rec_free(name);
  if (ks_master()) {
    rec_free("scf_PMM");
    rec_free("scf_Co");
  }
}

}  // namespace

void dft_weighted_density_records(const char* density, const char* orbitals, const char* occupations, int32_t n,
                                  int32_t k) {
  weighted_density(density, orbitals, ks_read_vector(occupations, k), n, k);
}

void dft_fractional_occupation_gradient(const char* ecp, const ScfData& data,
                                        const FunctionalDescriptor& functional, int32_t k, int32_t four) {
  const int32_t n = data.nbasis, m = data.nfit;
  const int64_t np = scf_packed_size(n);
  // Both spins carry the density of the SCF: total density, energy-weighted
  // density -2 sum o_i e_i c_i c_i^T (with the sign of the overlap term) and
  // the fit records of the second spin.
  if (ks_master()) {
    scf_record_axpby("Db", "Da", nullptr, 1.0, 0.0, 0, 0, 0, static_cast<int32_t>(np));
    scf_record_axpby("D", "Da", nullptr, 2.0, 0.0, 0, 0, 0, static_cast<int32_t>(np));
    std::vector<double> w = ks_read_vector("oa", k);
    const std::vector<double> e = ks_read_vector("ea", k);
    for (int32_t i = 0; i < k; ++i) w[i] *= -2 * e[i];
    weighted_density("W", "Ca", w, n, k);
    scf_record_axpby("db", "da", nullptr, 1.0, 0.0, 0, 0, 0, m);
    scf_record_axpby("fb", "fa", nullptr, 1.0, 0.0, 0, 0, 0, m);
  }
  // The energy has no field term.
  const double no_field[3] = {0, 0, 0};
  ScfData closed = data;
  closed.restricted = 1;
  closed.nb = closed.na;
  dft_kohn_sham_gradient(dft_default_gradient_names(ecp), closed, functional, no_field, data.cutoff[0], four);
  if (functional.exact_exchange != 0 && k > 0)
    fitted_exchange_gradient(functional.exact_exchange, n, m, k, four, data.cutoff[0], data.vcut[0], data.invert);
}

void dft_print_partial_occupations(const char* occupations, const char* energies, int32_t n) {
  const std::vector<double> o = ks_read_vector(occupations, n), e = ks_read_vector(energies, n);
  int32_t first = 0;
  while (first < n && o[first] >= 1) ++first;
  for (int32_t j = first; j < n; ++j) std::printf(" i=%3d e=%11.8lf o=%10.8lf\n", j + 1, e[j], o[j]);
}

void dft_fractional_occupation_scf(const char* ecp, const ScfData& data, const FunctionalDescriptor& functional,
                                   double* energy, int32_t* occupied, int32_t four, int32_t depth, int32_t iterations,
                                   int32_t grid_adapt, int32_t* mbf_counts) {
  const int32_t n = data.nbasis, m = data.nfit;
  const int64_t np = scf_packed_size(n), nn = static_cast<int64_t>(n) * n;
  const double cutoff = data.cutoff[0];
  tim_section("SCF", '0');
  tim_section("SCF", '-');

  // Set-up: one-electron integrals, the inverted fitting metric, the
  // orthonormal start orbitals.
  double enuc = 0;
  intd_stv_records("Molecule", ecp, "Basis", "S", "H0", nullptr, "Sxyz", nullptr, nullptr, nullptr, nullptr, &enuc,
                   nullptr, nullptr, four, cutoff);
  intd_fit_metric_record("invA", nullptr, nullptr, "Molecule", "Basis2", 0.0);
  intd_invert_fit_metric("invA", "invA", m, data.vcut[0], data.invert);
  // Hybrid functionals: the fitted three-index set-up of the exact exchange.
  const double alpha = functional.exact_exchange;
  const bool exchange = alpha != 0;
  if (exchange) {
    intd_coulomb_fit_setup("Molecule", "Basis", "Basis2", "QNN", "Kpr", "Krr", nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, four, 0, cutoff, 0.0);
    if (ks_master()) {
      rec_allocate("FKa", 8 * np);
      rec_allocate("scf_Co", 8 * nn);
    }
  }
  if (data.ttype == -4) {
    int32_t counts[3] = {0, 0, 0};
    mbf_build_localized_basis("Ca", "S", "Sxyz", "Molecule", "Basis", &counts[0], &counts[1], &counts[2]);
    if (mbf_counts) std::copy(counts, counts + 3, mbf_counts);
  } else {
    scf_orthonormalize_orbitals("S", "Ca", n);
  }

  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  Basis* fit = bas_read(1, "Basis2", mol);
  // The reference orbitals C0 (the orthonormal start), the matrices in
  // their basis and the error vector live on the master.
  std::vector<double> H, D, F, gamma, fa, previous, C0, work, Fmo, K;
  DiisHistory diis(depth > 0 ? depth : 1, np);
  if (ks_master()) {
    H = ks_read_vector("H0", np);
    C0 = ks_read_vector("Ca", nn);
    work.resize(nn);
    Fmo.resize(np);
    D.resize(np);
    F.resize(np);
    gamma.resize(m);
    fa.resize(m);
    previous.resize(np);
    if (exchange) K.resize(np);
  }
  const bool xc = !ks_xc_is_empty(functional);
  // A grid the set-up left unconstructed is built like an adapted one.
  {
    Grid* grid = grid_read(1, "Grid");
    if (!ks_grid_is_constructed(grid)) grid_adapt = 1;
    mem_release(grid);
  }
  const double electrons = (data.na + data.nb - data.fraction) / 2;
  int32_t converged = 0, k = 0;
  double e = 0;
  for (int32_t it = 0; it < iterations; ++it) {
    // 1, 2. Occupations and the density.
    if (ks_master()) {
      k = dft_update_occupations("oa", "ea", electrons, data.temperature, n, data.ttype);
      dft_weighted_density_records("Da", "Ca", "oa", n, k);
      D = ks_read_vector("Da", np);
    }
    msg_transfer(&k, 1, 1, 0, 'b');
    // 3, 4. One-electron energy; the fitted density and its Coulomb energy.
    double e1 = 0, ej = 0, ex = 0, ec = 0;
    if (ks_master()) e1 = vec_trace_product(D.data(), H.data(), n, 0, 0);
    tim_section("Coulomb-type Integrals", '-');
    ks_fit_project_density(ks_master() ? D.data() : nullptr, ks_master() ? gamma.data() : nullptr, basis, fit, 1, four,
                           cutoff);
    tim_section("Coulomb-type Integrals", '+');
    if (ks_master()) {
      scf_write_doubles("d", 0, gamma.data(), m);
      dft_fit_coefficients_records("invA", "da", "da", "d", &ej, m, 1);
    }
    // 5. Exchange-correlation energy and the fitted potential.
    if (xc) {
      dft_xc_fitted_records("Molecule", "Basis2", "Grid", "grid_W", "da", "da", "fa", "fa", "atomic_d", functional,
                            &ex, &ec, 1, it == 0 && grid_adapt != 0 ? 1 : 0, it == 0 ? 1 : 0);
      dft_fit_potential_records("invA", "fa", "fa", "d", nullptr, m, 1);
    } else if (ks_master()) {
      scf_record_axpby("fa", "d", nullptr, 1.0, 0.0, 0, 0, 0, m);
    }
    // 6. The Kohn-Sham matrix from the potential coefficients.
    if (ks_master()) {
      fa = ks_read_vector("fa", m);
      vec_fill(F.data(), 0.0, np);
    }
    tim_section("Coulomb-type Integrals", '-');
    ks_coulomb_from_fit(ks_master() ? F.data() : nullptr, ks_master() ? fa.data() : nullptr, basis, fit, 1, four, cutoff);
    tim_section("Coulomb-type Integrals", '+');
    // 7. Exact exchange of the occupation-weighted orbitals.
    double ek = 0;
    if (exchange && k == 0) {
      if (ks_master()) vec_fill(K.data(), 0.0, np);
    } else if (exchange) {
      std::vector<double> C, o;
      if (ks_master()) {
        C = ks_read_vector("Ca", static_cast<int64_t>(k) * n);
        o = ks_read_vector("oa", k);
      }
      fitted_exchange(C.data(), o.data(), n, k, four, cutoff);
      if (ks_master()) {
        K = ks_read_vector("FKa", np);
        ek = alpha * vec_trace_product(D.data(), K.data(), n, 0, 0);
      }
    }
    // 8 to 10. Energy, the matrix in the reference orbitals, DIIS.
    if (ks_master()) {
      e = 2 * e1;
      e += enuc;
      e += ej;
      e += ek;
      e += ex;
      e += ec;
      vec_axpy(F.data(), H.data(), 1.0, np);
      if (exchange) vec_axpy(F.data(), K.data(), alpha, np);
      scf_write_doubles("Fa", 0, F.data(), np);
      la_multiply_blocked(C0.data(), F.data(), work.data(), n, n, n, -1, 0, -1, 1.0, 0.0);
      la_multiply_blocked(work.data(), C0.data(), Fmo.data(), n, n, n, -1, 1, 0, 1.0, 0.0);
      double g = 0;
      if (it > 0) {
        for (int64_t q = 0; q < np; ++q) previous[q] += Fmo[q];
        g = vec_max_abs(previous.data(), np);
        converged = data.convergence[0] >= g ? 1 : 0;
        diis.extrapolate(Fmo.data(), previous.data());
      }
      std::printf(" It=%2d%c E=%16.10lf g=%10.8lf no=%d\n", it, converged ? '*' : ':', e, g, k);
      if (!converged && it + 1 >= iterations) std::printf(" no convergence!\n");
      std::fflush(stdout);
    }
    msg_transfer(&converged, 1, 1, 0, 'b');
    if (converged) break;
    // 12, 13. New orbitals from the (extrapolated) matrix.
    std::vector<double> A, V, eig;
    if (ks_master()) {
      A = Fmo;
      V.resize(nn);
      eig.resize(n);
      // The error of the next pass starts as minus the matrix used here.
      for (int64_t q = 0; q < np; ++q) previous[q] = -A[q];
    }
    la_diagonalize(ks_master() ? A.data() : nullptr, ks_master() ? V.data() : nullptr, ks_master() ? eig.data() : nullptr, n);
    if (ks_master()) {
      std::vector<double> C(static_cast<size_t>(nn));
      la_multiply_blocked(V.data(), C0.data(), C.data(), n, n, n, -1, -1, -1, 1.0, 0.0);
      scf_write_doubles("Ca", 0, C.data(), nn);
      scf_write_doubles("ea", 0, eig.data(), n);
    }
  }

  if (ks_master()) {
    std::printf(" t=%10.8lf,%d q=%11.8lf\n", data.temperature, data.ttype, data.fraction);
    dft_print_partial_occupations("oa", "ea", n);
    std::fflush(stdout);
    *energy = e;
    *occupied = k;
  }
  if (exchange && ks_master()) {
    rec_free("scf_Co");
    rec_free("FKa");
  }
  mem_release(mol);
  tim_section("SCF", '+');
  tim_section("SCF", 'r');
  // The last energy of an SCF that ended at its iteration limit is no
  // result.
  if (converged == 0) {
    if (ks_master())
      std::printf("\n SCF not converged: the change of the Kohn-Sham matrix is still above %.1e after %d"
                  " iterations; no energy is reported\n", data.convergence[0], iterations > 1 ? iterations : 1);
    run_fatal_stop();
  }
}

}  // namespace kelvane
