// The fitted-Coulomb layer on several nodes: the set-up with its records,
// the three members of the three-centre store and their counts, projections
// and Coulomb matrices from each store, the direct record wrappers, the
// metric and its inverse, the half-transformed records both ways, and the
// gradients of the stored, pair-fit, half-transformed and metric terms.
// Water dimer, the small test library (s, p, d orbitals; s to f fitting).
#include <string>
#include <vector>

#include "integrals/drivers/fit_coulomb_setup.h"
#include "integrals/drivers/fit_half_transformed.h"
#include "integrals/drivers/fit_pair_local.h"
#include "integrals/drivers/fit_record_wrappers.h"
#include "integrals/drivers/fit_records.h"
#include "integrals/drivers/fit_stored_coulomb.h"
#include "integrals/drivers/fit_three_centre_gradient.h"
#include "integrals/drivers/fit_three_centre_store.h"
#include "integrals/drivers/four_index_list.h"
#include "integrals/drivers/tests/fit_test_support.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "tests/mpi/library_probe.h"

namespace kelvane::library_probe {

namespace {

// Screening that removes some three-centre blocks between the two waters.
constexpr double kThreshold = 1e-8;
constexpr double kEigenvalueCut = 1e-10;

void write_vector(const char* name, const std::vector<double>& v) {
  rec_write(name, 0, v.data(), 8 * static_cast<int64_t>(v.size()));
}

std::vector<double> read_on_master(const char* name, int64_t n) {
  std::vector<double> v(n, 0.0);
  if (run_state.master) rec_read(name, 0, v.data(), 8 * n);
  return v;
}

// Doubles of this node's pair-fit coefficient record, from its index
// record: per owned atom i and partner j, nfun(i) nfun(j) (nfit(j) +
// nfit(i) when j != i).
int64_t pair_coefficient_count(const char* index, int32_t N) {
  std::vector<int32_t> words(intd_pair_fit_index_words(N));
  rec_read(index, 0, words.data(), 4 * static_cast<int64_t>(words.size()));
  const int32_t nown = words[1];
  const int32_t* bf = words.data() + 2;
  const int32_t* ff = bf + N + 1;
  const int32_t* owned = ff + N + 1;
  const int32_t* partners = owned + N;
  int64_t count = 0;
  for (int32_t k = 0; k < nown; ++k) {
    const int32_t i = owned[k];
    for (int32_t q = 0; q < N && partners[i * N + q] >= 0; ++q) {
      const int32_t j = partners[i * N + q];
      const int64_t w = int64_t{bf[i + 1] - bf[i]} * (bf[j + 1] - bf[j]);
      count += w * (ff[j + 1] - ff[j]) + (j != i ? w * (ff[i + 1] - ff[i]) : 0);
    }
  }
  return count;
}

// A weight record with the layout of a node's record: its own values.
void copy_as_weights(const char* weights, const char* values, int64_t count) {
  if (count > 0) rec_copy(weights, values, 0, 0, 8 * count);
  else rec_allocate(weights, 8);
}

}  // namespace

void run_fit_layer() {
  ProbeSystem s;
  s.load(water_dimer(), fit_test::kSmallLibrary);
  const int32_t nodes = run_state.nodes, N3 = 3 * s.N;

  // The set-up with the pair-local fit and the store by groups.
  intd_coulomb_fit_setup("Molecule", "Basis", "Basis2", "QNN", "Kpr", "Krr", "mm_b", "vmq", "IC", "Cmnn", "IMNN",
                         "VMNN", nullptr, nullptr, 0, 1, kThreshold, kEigenvalueCut);
  emit("setup.bounds", read_on_master("QNN", s.bas->nshell * int64_t{s.bas->nshell + 1} / 2), 0.0);
  emit("setup.nuclear_potential", read_on_master("vmq", s.nfit), 0.0);
  {
    std::vector<int32_t> partners(s.N * s.N), offsets(s.fit->nshell + 1);
    if (run_state.master) rec_read("Krr", 0, partners.data(), 4 * s.N * s.N);
    rec_read("mm_b", 0, offsets.data(), 4 * static_cast<int64_t>(offsets.size()));
    emit_integers("setup.partners", partners.data(), s.N * s.N);
    emit_integers("setup.fit_offsets", offsets.data(), static_cast<int64_t>(offsets.size()));
  }

  // Inputs held by the master: two densities, two fit vectors, five orbital
  // vectors, a gradient to add to and a packed matrix over the fitting set.
  write_vector("Dens", master_vector(2 * s.packed, 11));
  write_vector("Cfit", master_vector(2 * s.nfit, 12));
  write_vector("Cvec", master_vector(5 * s.nbf, 13));
  write_vector("Rvec", master_vector(5 * s.nbf, 14));
  write_vector("Gstart", master_vector(N3, 15));
  write_vector("Mfit", master_vector(s.nfit * (s.nfit + 1) / 2, 16));

  IntdRowRecords rows("Molecule", "Basis", "Basis2", "Kpr", "Krr");
  NodeIntegralCounts counts = intd_take_node_counts();
  using Store = void (*)(const char*, const char*, const Basis*, const Basis*, const int32_t*, const int32_t*,
                         int64_t*, int64_t*, int32_t, double);
  const Store members[3] = {intd_three_centre_store, intd_three_centre_store_direct,
                            intd_three_centre_store_shell_lists};
  using Gradient = void (*)(const char*, const char*, const Basis*, const Basis*, double*, const int32_t*,
                            const int32_t*, int32_t, double);
  const Gradient gradients[3] = {intd_three_centre_gradient, intd_three_centre_gradient_direct,
                                 intd_three_centre_gradient_shell_lists};
  for (int m = 0; m < 3; ++m) {
    const std::string tag = "store" + std::to_string(m);
    const std::string values = "V3c" + std::to_string(m), index = "I3c" + std::to_string(m);
    const std::string weights = "W3c" + std::to_string(m);
    members[m](values.c_str(), index.c_str(), rows.basis, rows.fit, rows.owners, rows.partners, counts.integrals,
               counts.blocks, 0, kThreshold);
    const int64_t totals[2] = {counts.integrals[nodes], counts.blocks[nodes]};
    emit_integers(tag + ".totals", totals, 2);
    intd_fit_project_density_stored(index.c_str(), values.c_str(), "Dens", "gamma", 2);
    emit(tag + ".gamma", read_on_master("gamma", 2 * s.nfit), kSumTolerance);
    intd_coulomb_from_fit_stored(index.c_str(), values.c_str(), "Jout", "Cfit", 2);
    emit(tag + ".coulomb", read_on_master("Jout", 2 * s.packed), kSumTolerance);
    // The gradient of half the sum of the squares of the stored values.
    copy_as_weights(weights.c_str(), values.c_str(), counts.integrals[run_state.node]);
    std::vector<double> G = master_vector(N3, 17);
    gradients[m](weights.c_str(), index.c_str(), rows.basis, rows.fit, G.data(), rows.owners, rows.partners, 0,
                 kThreshold);
    emit(tag + ".gradient", G, kSumTolerance);
  }
  mem_release(counts.integrals);

  // The record form of the gradient: pair-fit weights (the coefficients)
  // and the stored weights of the store by groups.
  copy_as_weights("Wpair", "Cmnn", pair_coefficient_count("IC", s.N));
  rec_copy("Grad", "Gstart", 0, 0, 8 * N3);
  intd_coulomb_fit_gradient_records("Molecule", "Basis", "Basis2", "QNN", "Kpr", "Krr", "IC", "Wpair", "I3c1",
                                    "W3c1", "Grad", 0, 1, kThreshold, kEigenvalueCut);
  emit("records.fit_gradient", read_on_master("Grad", N3), kSumTolerance);
  {
    std::vector<double> G = master_vector(N3, 18);
    intd_pair_local_fit_gradient("Wpair", "IC", rows.basis, rows.fit, G.data(), 3, 0, kThreshold,
                                 kEigenvalueCut);
    emit("pair_fit.gradient", G, kSumTolerance);
  }

  // Half-transformed records: vectors 1 .. 3 of five forward, the record
  // itself back (vectors 0 and 4 of the output must stay the master's).
  intd_half_transformed_coulomb_records("H3c", "Cvec", "Molecule", "Basis", "Basis2", "Kpr", "Krr", 1, 3, 1, 0,
                                        kThreshold);
  intd_half_transformed_coulomb_records("H3c", "Rvec", "Molecule", "Basis", "Basis2", "Kpr", "Krr", 1, 3, 0, 0,
                                        kThreshold);
  emit("half.back_transformed", read_on_master("Rvec", 5 * s.nbf), kSumTolerance);
  rec_copy("Grad", "Gstart", 0, 0, 8 * N3);
  intd_half_transformed_coulomb_gradient("H3c", "Cvec", "Grad", "Molecule", "Basis", "Basis2", "Kpr", "Krr", 1, 3,
                                         0, kThreshold);
  emit("half.gradient", read_on_master("Grad", N3), kSumTolerance);
  rows.release();

  // The integral-direct record wrappers and the metric.
  intd_fit_project_density_records("gammaD", "Dens", "Molecule", "Basis", "Basis2", 2, 0, 1e-14);
  emit("direct.gamma", read_on_master("gammaD", 2 * s.nfit), kSumTolerance);
  intd_coulomb_from_fit_records("JoutD", "Cfit", "Molecule", "Basis", "Basis2", 2, 0, 1e-14);
  emit("direct.coulomb", read_on_master("JoutD", 2 * s.packed), kSumTolerance);
  rec_copy("Grad", "Gstart", 0, 0, 8 * N3);
  intd_direct_coulomb_fit_gradient_records("Cfit", "Dens", "Grad", "Molecule", "Basis", "Basis2", 2, 0, 1e-14);
  emit("direct.gradient", read_on_master("Grad", N3), kSumTolerance);
  rec_copy("Grad", "Gstart", 0, 0, 8 * N3);
  intd_fit_metric_gradient_records("Mfit", "Grad", "Molecule", "Basis2", 0.0);
  emit("metric.gradient", read_on_master("Grad", N3), kSumTolerance);
  const int64_t metric = s.nfit * (s.nfit + 1) / 2;
  intd_fit_metric_record("VMM", nullptr, nullptr, "Molecule", "Basis2", 0.0);
  emit("metric.values", read_on_master("VMM", metric), kSumTolerance);
  for (int32_t method = 0; method < 3; ++method) {
    intd_invert_fit_metric("VMMi", "VMM", static_cast<int32_t>(s.nfit), 1e-9, method);
    // The inverse of a matrix with eigenvalues from about 1e-3 to 10:
    // rounding differences of the distributed solvers grow by its condition.
    emit("metric.inverse" + std::to_string(method), read_on_master("VMMi", metric), 1e-9);
  }
  mem_release(s.mol);
}

}  // namespace kelvane::library_probe
