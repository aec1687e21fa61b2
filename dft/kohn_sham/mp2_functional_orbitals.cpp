/*
 * Evaluates second-order perturbation energies and densities on orbitals made canonical with a
 * functional's potential added to the Fock matrix, either from an integral list or from fitted
 * three-index integrals. Both routes build the reference density, rotate the caller's orbitals and
 * orbital energies in place, transform the integrals, form energy and density, and then contract
 * the functional terms. Data passes between the steps through records with fixed names, created at
 * the start of an evaluation and freed at its end, so evaluations can follow one another but not
 * overlap. The parameter variants wrap an evaluation to collect one value per functional
 * parameter.
 */
#include "dft/kohn_sham/mp2_functional_orbitals.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "correlation/mp2.h"
#include "correlation/transform.h"
#include "xc/functional.h"
#include "dft/kohn_sham/xc_records.h"
#include "ri/ri_mp2_density.h"
#include "ri/ri_mp2_pairs.h"
#include "ri/ri_mp2_contractions.h"
#include "integrals/drivers/ri_records.h"
#include "integrals/drivers/ri_transform.h"
#include "runtime/runtime.h"
#include "scf/canonical.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

bool master() { return run_state.master != 0; }

// The counts of one evaluation.
struct Shape {
  // nc orbitals are left out of the correlation treatment and noa or nob are correlated; the
  // occupied count of a spin is their sum. Virtual orbitals therefore start at oa() or ob(), not
  // at noa or nob.
  int32_t nc, noa, nob, N, restricted;
  bool closed;
  int64_t nn;
  int32_t oa() const { return nc + noa; }
  int32_t ob() const { return nc + nob; }
};

Shape shape(int32_t nc, int32_t noa, int32_t nob, int32_t N, int32_t restricted) {
  // A restricted reference with unequal spin counts is treated as open. The packed length is
  // computed in 64 bits, for example 55 for N = 10.
  return {nc, noa, nob, N, restricted, restricted != 0 && noa == nob, int64_t{N} * (N + 1) / 2};
}

void declare(const char* name, int64_t doubles) {
  // An empty request still gets one double, so the record exists and can be freed later; zeros are
  // written only for the doubles asked for. Callers run this on the master.
  rec_allocate(name, 8 * std::max<int64_t>(1, doubles));
  const std::vector<double> zero(static_cast<size_t>(doubles), 0.0);
  if (doubles > 0) scf_write_doubles(name, 0, zero.data(), doubles);
}

// The reference density D0 (spin-averaged for an open shell), F0 = F +
// V_xc[D0], and the block canonicalisation: correlated occupied orbitals for
// F0, virtual orbitals for F.
void reference_and_canonical_orbitals(const Mp2DfRecords& r, const Shape& s, int32_t build_grid) {
  const int32_t T = static_cast<int32_t>(s.nn), N = s.N;
  scf_density_from_orbitals("Da0", nullptr, r.ca, N, s.oa());
  if (!s.closed) {
    scf_density_from_orbitals("Db0", nullptr, s.restricted != 0 ? r.ca : r.cb, N, s.ob());
    if (master()) {
      // Both spins get the mean density and hence see the same reference: entries 1.0 and 0.0
      // become 0.5 in each record. The copy to beta must come second, since it takes the averaged
      // alpha record.
      scf_record_axpby("Da0", "Da0", "Db0", 0.5, 0.5, 0, 0, 0, T);
      scf_record_axpby("Db0", "Da0", nullptr, 1.0, 0.0, 0, 0, 0, T);
    }
  }
  const int32_t closed = s.closed ? 1 : 0;
  dft_xc_matrices_records(r.molecule, r.basis, r.functional, r.grid, r.weights, "Da0", "Db0", "Fa0", "Fb0", closed,
                          build_grid);
  if (master()) {
    // "Fa0" arrives holding V_xc alone and leaves as F + V_xc; the caller's Fock matrix is not
    // changed and is used as it is for the virtual block.
    scf_record_axpby("Fa0", r.fa, "Fa0", 1.0, 1.0, 0, 0, 0, T);
    if (!s.closed) scf_record_axpby("Fb0", r.fb, "Fb0", 1.0, 1.0, 0, 0, 0, T);
  }
  // With nc = 2, noa = 3 and N = 10 this rotates orbitals 2 to 4, and the virtual calls below
  // rotate 5 to 9. Orbitals 0 and 1 are in neither block. Mixing orbitals within the occupied
  // block leaves the reference density unchanged.
  scf_canonicalize_block("Fa0", r.ca, nullptr, r.ea, N, s.nc, s.noa);
  if (!s.closed) scf_canonicalize_block("Fb0", r.cb, nullptr, r.eb, N, s.nc, s.nob);
  scf_canonicalize_block(r.fa, r.ca, nullptr, r.ea, N, s.oa(), N - s.oa());
  if (!s.closed) scf_canonicalize_block(r.fb, r.cb, nullptr, r.eb, N, s.ob(), N - s.ob());
}

// D1 of each spin and, with a values record, the per-parameter values.
void second_order_terms(const Mp2DfRecords& r, const char* values, const Shape& s) {
  // Reads the density that the energy step stored in the orbital basis, so it has to run after
  // that step. Only the correlated occupied block is carried over to basis functions.
  corr_mo_block_to_ao("Da1", r.da, r.ca, s.N, s.nc, s.noa);
  if (!s.closed) corr_mo_block_to_ao("Db1", r.db, r.cb, s.N, s.nc, s.nob);
  // A null values record skips the contraction, as the finite-difference evaluations do.
  if (values != nullptr)
    dft_xc_terms_records(r.molecule, r.basis, r.functional, r.grid, r.weights, values, "Da0", "Db0", "Da1", "Db1",
                         s.closed ? 1 : 0);
}

void free_in_reverse(const std::vector<const char*>& names) {
  if (!master()) return;
  // The unsigned index is tested before it is lowered, so the loop ends after element 0 and also
  // copes with an empty list.
  for (size_t k = names.size(); k-- > 0;) rec_free(names[k]);
}

// One MP2DF evaluation; returns E2 (master). *energy is E0 on entry and E0 +
// E2 on return.
double mp2df_evaluate(const Mp2DfRecords& r, const char* values, const char* list, double* energy, const Shape& s,
                      int32_t build_grid) {
  const int64_t nn = s.nn, N = s.N;
  // The first letter of a name decides its size below: 'Y' gets a full N x N matrix, the others a
  // packed triangle. A new name has to fit this scheme.
  const std::vector<const char*> names = s.closed ? std::vector<const char*>{"Da0", "Fa0", "Da1", "Ya"}
                                                  : std::vector<const char*>{"Da0", "Db0", "Fa0", "Fb0", "Da1",
                                                                             "Db1", "Ya", "Yb"};
  if (master())
    for (const char* n : names) declare(n, n[0] == 'Y' ? N * N : nn);
  // Must come before the integral transformation, which uses the orbitals rotated here.
  reference_and_canonical_orbitals(r, s, build_grid);
  {
    tim_section("Integral Transformation", '0');
    RiTimedSection sec("Integral Transformation", true);
    corr_transform_first_index("Rnnna", list, r.ca, s.N, s.nc, s.noa);
    if (!s.closed) corr_transform_first_index("Rnnnb", list, r.cb, s.N, s.nc, s.nob);
  }
  MP2Energies E;
  {
    tim_section("Energy and Density Matrix", '0');
    RiTimedSection sec("Energy and Density Matrix", true);
    if (s.closed)
      corr_mp2_energy_restricted("Rnnna", r.ca, r.ea, r.da, "Ya", &E, s.nc, s.noa, s.N);
    else
      corr_mp2_energy_unrestricted("Rnnna", "Rnnnb", r.ca, r.cb, r.ea, r.eb, r.da, r.db, "Ya", "Yb", &E, s.nc,
                                   s.noa, s.nob, s.N);
  }
  if (master()) {
    // The energy is advanced on the master alone; on other nodes *energy keeps its entry value.
    const double e0 = *energy;
    std::printf(" E0     = %15.8lf\n E2(aa) = %15.8lf\n E2(bb) = %15.8lf\n E2(ab) = %15.8lf\n E2     = %15.8lf\n"
                " E      = %15.8lf\n",
                e0, E.aa, E.bb, E.ab, E.e2, e0 + E.e2);
    *energy = e0 + E.e2;
    std::fflush(stdout);
  }
  second_order_terms(r, values, s);
  if (!s.closed) rec_free("Rnnnb");
  rec_free("Rnnna");
  free_in_reverse(names);
  return E.e2;
}

// One RIMP2DF evaluation.
void rimp2df_evaluate(const Mp2DfRecords& r, const char* values, const Mp2DfFit& fit, double* energy,
                      const Shape& s, int32_t build_grid) {
  const int64_t nn = s.nn, N = s.N;
  const int32_t oa = s.oa(), ob = s.ob(), va = s.N - oa, vb = s.N - ob;
  // The alpha block of oa * va comes first, followed by the beta block in an open shell. For N =
  // 10, oa = 5 and ob = 4 that is 25 + 24 = 49 doubles.
  const int64_t z = int64_t{oa} * va + (s.closed ? 0 : int64_t{ob} * vb);
  // Sizes again follow the first letter: 'Y' N x N, 'Z' the occupied-virtual length, 'r' one
  // double per orbital, and a packed triangle for the rest.
  const std::vector<const char*> names =
      s.closed ? std::vector<const char*>{"Da0", "Fa0", "Da1", "ri.pa", "Ya", "Wa", "Z"}
               : std::vector<const char*>{"Da0", "Db0", "Fa0", "Fb0", "Da1", "Db1", "ri.pa",
                                          "ri.pb", "Ya", "Yb", "Wa", "Wb", "Z"};
  if (master())
    for (const char* n : names) declare(n, n[0] == 'Y' ? N * N : n[0] == 'Z' ? z : n[0] == 'r' ? N : nn);
  reference_and_canonical_orbitals(r, s, build_grid);
  {
    RiTimedSection sec("Transformation (m|nn) -> (m|no)", true);
    // All occupied orbitals from 0 are transformed, including the nc uncorrelated ones; the pair
    // loops get nc as a separate argument.
    ri_transform_mnn_to_mno("ri.Rmna", fit.layout, fit.values, r.ca, 0, oa, 1);
    if (!s.closed) ri_transform_mnn_to_mno("ri.Rmnb", fit.layout, fit.values, r.cb, 0, ob, 1);
  }
  {
    RiTimedSection sec("Transformation (m|no) -> (m|vo)", true);
    ri_transform_mno_to_mvo("ri.Rmva", "ri.Rmna", r.ca, oa, oa, va);
    if (!s.closed) ri_transform_mno_to_mvo("ri.Rmvb", "ri.Rmnb", r.cb, ob, ob, vb);
  }
  double e2 = 0;
  {
    RiTimedSection sec("RI-MP2 Energy", true);
    if (s.closed) {
      double u = 0, same = 0;
      // The closed shell returns the same-spin energy of both spins together, so half of it is
      // printed as E2aa. With same = -0.02 and u = -0.10 the output is -0.01 for aa and -0.12 for
      // E2.
      ri_mp2_pair_loop_a("ri.Rmva", "ri.Pmva", "ri.Qmva", fit.metric, fit.pmm, r.ea, "ri.pa", &u, &same, s.nc, s.noa,
                         va, fit.M);
      e2 = same + u;
      if (master())
        std::printf(" E0   = %15.8lf\n E2aa = %15.8lf\n E2ab = %15.8lf\n E2   = %15.8lf\n E    = %15.8lf\n",
                    *energy, same / 2, u, e2, *energy + e2);
    } else {
      double m1 = 0, m2 = 0, sa = 0, sb = 0;
      // The two calls swap the roles of the spins, this one filling the alpha quantities and the
      // next the beta ones. Each returns its own same-spin energy and a part of the opposite-spin
      // energy, so E2ab is m1 + m2.
      ri_mp2_pair_loop_b("ri.Rmvb", "ri.Rmva", "ri.Pmva", "ri.Qmva", fit.metric, fit.pmm, r.eb, r.ea, "ri.pa", &m1,
                         &sa, s.nc, s.nob, s.noa, vb, va, fit.M, 0);
      ri_mp2_pair_loop_b("ri.Rmva", "ri.Rmvb", "ri.Pmvb", "ri.Qmvb", fit.metric, fit.pmm, r.ea, r.eb, "ri.pb", &m2,
                         &sb, s.nc, s.noa, s.nob, va, vb, fit.M, 1);
      e2 = sa + sb + m1 + m2;
      if (master())
        std::printf(" E0   = %15.8lf\n E2aa = %15.8lf\n E2bb = %15.8lf\n E2ab = %15.8lf\n E2   = %15.8lf\n"
                    " E    = %15.8lf\n",
                    *energy, sa, sb, m1 + m2, e2, *energy + e2);
    }
    if (master()) {
      *energy += e2;
      std::fflush(stdout);
    }
  }
  {
    RiTimedSection sec("Transformation (m|vo) -> (m|no)", true);
    // The occupied-orbital integrals from the first transformation are used again here, which is
    // why the scratch records are kept until the end.
    ri_transform_mvo_to_mno("ri.Pmva", "ri.Pmna", "ri.Rmna", r.ca, "Ya", 0, oa, va);
    if (!s.closed) ri_transform_mvo_to_mno("ri.Pmvb", "ri.Pmnb", "ri.Rmnb", r.cb, "Yb", 0, ob, vb);
  }
  {
    RiTimedSection sec("Transformation (m|no) -> (m|nn)", true);
    ri_contract_mno_with_mnn("ri.Pmna", fit.layout, fit.values, "Ya", 0, oa);
    if (!s.closed) ri_contract_mno_with_mnn("ri.Pmnb", fit.layout, fit.values, "Yb", 0, ob);
  }
  // "Ya" has to be complete by now: the two transformations before this one are given it in turn.
  ri_mp2_relaxed_density_terms(r.da, "Wa", "Z", "Ya", "ri.pa", r.ca, r.ea, s.closed ? 0.5 : 1.0, 1e-6, s.N, s.nc,
                               s.noa, 0);
  // The last argument places beta behind the alpha block of the shared "Z" record, at 25 for oa =
  // va = 5.
  if (!s.closed)
    ri_mp2_relaxed_density_terms(r.db, "Wb", "Z", "Yb", "ri.pb", r.cb, r.eb, 1.0, 1e-6, s.N, s.nc, s.nob,
                                 oa * va);
  second_order_terms(r, values, s);
  const std::vector<const char*> scratch =
      s.closed ? std::vector<const char*>{"ri.Rmna", "ri.Rmva", "ri.Pmva", "ri.Pmna"}
               : std::vector<const char*>{"ri.Rmna", "ri.Rmnb", "ri.Rmva", "ri.Rmvb",
                                          "ri.Pmva", "ri.Pmvb", "ri.Pmna", "ri.Pmnb"};
  // Every node makes these calls, whereas the named work records are freed by the master, which
  // declared them.
  for (size_t k = scratch.size(); k-- > 0;) rec_free(scratch[k]);
  free_in_reverse(names);
}

// The functional record of the master (every node gets its parameter count).
FunctionalDescriptor read_functional(const char* name, int32_t* K) {
  // Only the master's descriptor is filled; elsewhere it stays zero-initialised and just K is
  // meaningful. A negative term count becomes 0, so loops over the parameters are skipped.
  FunctionalDescriptor f{};
  if (master()) {
    rec_read(name, 0, &f, sizeof f);
    *K = std::max(0, f.vgga_terms);
  }
  msg_transfer(K, 1, 1, 0, 'b');
  return f;
}

// "PT2>E=" with E2 and "PT2>g=" with each value (master).
void print_fitting_lines(double e2, const std::vector<double>& g) {
  std::printf("PT2>E=%22.15e\n", e2);
  for (double v : g) std::printf("PT2>g=%22.15e\n", v);
  std::fflush(stdout);
}

// Declares "g_xc" (K values), runs `evaluate` with it, reads and frees it.
template <class Evaluate>
std::vector<double> values_of(int32_t K, Evaluate&& evaluate) {
  // With K = 0 the record still exists, so the evaluation gets a non-null name and computes its
  // functional terms. The returned vector is empty on nodes other than the master.
  if (master()) declare("g_xc", K);
  evaluate("g_xc");
  std::vector<double> g;
  if (master()) {
    g.assign(static_cast<size_t>(K), 0.0);
    if (K > 0) scf_read_doubles("g_xc", 0, g.data(), K);
    rec_free("g_xc");
  }
  return g;
}

}  // namespace

void corr_mo_block_to_ao(const char* out, const char* matrix, const char* orbitals, int32_t N, int32_t first,
                         int32_t count) {
  if (!master()) return;
  // A negative count is treated as zero, which leaves the sums empty and writes a zero matrix.
  const int64_t n = N, c = std::max(0, count), nn = n * (n + 1) / 2;
  std::vector<double> packed(nn), C(c * n), W(c * n, 0.0), result(nn, 0.0);
  scf_read_doubles(matrix, 0, packed.data(), nn);
  if (c > 0) scf_read_doubles(orbitals, int64_t{first} * n, C.data(), c * n);
  auto m = [&](int64_t i, int64_t j) {
    // Looks up a symmetric element in the packed triangle by ordering the indices first. For first
    // = 2, i = 0 and j = 1 this gives p = 3, q = 2 and position 3 * 4 / 2 + 2 = 8.
    const int64_t p = first + std::max(i, j), q = first + std::min(i, j);
    return packed[p * (p + 1) / 2 + q];
  };
  // W = M_blk C_blk (count rows of N), then out = C_blk^T W.
  for (int64_t i = 0; i < c; ++i)
    for (int64_t j = 0; j < c; ++j) {
      const double mij = m(i, j);
      for (int64_t mu = 0; mu < n; ++mu) W[i * n + mu] += mij * C[j * n + mu];
    }
  // The result is symmetric, so only nu <= mu is computed, and at runs through the packed order
  // without an index formula. Forming W first avoids a double sum over orbitals for each element.
  for (int64_t mu = 0, at = 0; mu < n; ++mu)
    for (int64_t nu = 0; nu <= mu; ++nu, ++at) {
      double v = 0;
      for (int64_t i = 0; i < c; ++i) v += C[i * n + mu] * W[i * n + nu];
      result[at] = v;
    }
  scf_write_doubles(out, 0, result.data(), nn);
}

void corr_mp2df(const Mp2DfRecords& r, const char* values, const char* list, double* energy, int32_t nc,
                int32_t noa, int32_t nob, int32_t N, int32_t restricted, int32_t build_grid) {
  mp2df_evaluate(r, values, list, energy, shape(nc, noa, nob, N, restricted), build_grid);
}

void corr_mp2df_param(const Mp2DfRecords& r, const char* list, double* energy, int32_t nc, int32_t noa,
                      int32_t nob, int32_t N, int32_t restricted) {
  const Shape s = shape(nc, noa, nob, N, restricted);
  int32_t K = 0;
  FunctionalDescriptor f = read_functional(r.functional, &K);
  // The evaluation adds E2 to *energy, so the entry value is kept to recover E2 by subtraction for
  // the fitting lines.
  const double e_ref = master() ? *energy : 0.0;
  const std::vector<double> g0 =
      values_of(K, [&](const char* v) { mp2df_evaluate(r, v, list, energy, s, 1); });
  // Central differences of E2 in each parameter: only the potential, hence
  // the canonical occupied orbitals and their energies, move.
  for (int32_t k = 0; k < K; ++k) {
    // The step is a thousandth of the parameter, or 0.001 when it is zero. A negative parameter
    // gives a negative step, which swaps the two sides and the sign of the divisor alike, leaving
    // the quotient right.
    const double h = f.p[k] != 0.0 ? 0.001 * f.p[k] : 0.001;
    double e[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
      if (master()) {
        // For p = 0.5 and h = 0.0005 the sides are 0.5005 and 0.4995. The change is written to the
        // record because the evaluation finds its functional there, not in f.
        f.p[k] += side == 0 ? h : -2 * h;
        rec_write(r.functional, 0, &f, sizeof f);
      }
      // A dummy energy keeps the caller's total out of the displaced runs, whose printed E0 is
      // therefore zero. They also reuse the grid of the first evaluation.
      double zero = 0.0;
      e[side] = mp2df_evaluate(r, nullptr, list, &zero, s, 0);
    }
    if (master()) {
      // Undoes the net shift of -h and stores the parameter again, so that the next one is varied
      // with the others at their starting values, up to rounding.
      f.p[k] += h;
      rec_write(r.functional, 0, &f, sizeof f);
      const double g1 = (e[0] - e[1]) / (2 * h);
      // The second number is the analytic value minus the numerical one, so it should be close to
      // zero when the two agree.
      std::printf(" g(%2d)=%14.10lf,%14.10lf\n", k, g1, g0[k] - g1);
      std::fflush(stdout);
    }
  }
  if (master()) print_fitting_lines(*energy - e_ref, g0);
}

void corr_rimp2df(const Mp2DfRecords& r, const char* values, const Mp2DfFit& fit, double* energy, int32_t nc,
                  int32_t noa, int32_t nob, int32_t N, int32_t restricted, int32_t build_grid) {
  rimp2df_evaluate(r, values, fit, energy, shape(nc, noa, nob, N, restricted), build_grid);
}

void corr_rimp2df_param(const Mp2DfRecords& r, const Mp2DfFit& fit, double* energy, int32_t nc, int32_t noa,
                        int32_t nob, int32_t N, int32_t restricted) {
  int32_t K = 0;
  // The descriptor itself is not needed, only the count K: this variant prints the analytic values
  // without a finite-difference check.
  read_functional(r.functional, &K);
  const double e_ref = master() ? *energy : 0.0;
  const std::vector<double> g = values_of(K, [&](const char* v) {
    rimp2df_evaluate(r, v, fit, energy, shape(nc, noa, nob, N, restricted), 1);
  });
  if (master()) print_fitting_lines(*energy - e_ref, g);
}

}  // namespace kelvane
