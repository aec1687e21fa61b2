// Expansion of the exchange-correlation energy about the promolecule over
// fitted densities (D2EXC) and over density matrices of the orbital basis
// (D2EXCNN: atoms, pairs, triples and quadruples, each integrated on its
// own).
#include "properties/xc_expansion.h"

#include <cstdio>
#include <map>
#include <vector>

#include "xc/functional.h"
#include "grid/grid_record.h"
#include "grid/xc_dm.h"
#include "grid/xc_fitted.h"
#include "grid/xc_fitted_cluster.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using Vec = std::vector<double>;

// Every process runs the drivers below, but just the one for which this is true holds densities,
// weights and results, and prints.
bool master() { return run_state.master != 0; }
// The vectors are empty away from the master, so the collective drivers get a null pointer there
// instead of a pointer into empty storage.
double* on_master(Vec& v) { return master() ? v.data() : nullptr; }

// One fragment set of `count` fragments: rows of m doubles.
struct FragmentSet {
  // Both sizes are set on every process, because integrate() decides from `count` whether to enter
  // the collective calls. If the processes disagreed, some would wait in a call that others had
  // skipped.
  int64_t count = 0, m = 0;
  Vec R, Da, Db, Va, Vb, Fa, Fb, Ga, Gb, Ex, Ec;
  FragmentSet(int64_t count_, int64_t m_, bool third) : count(count_), m(m_) {
    // Away from the master all vectors stay empty, so row() and order() may be called on the
    // master alone.
    if (!master()) return;
    const size_t rows = static_cast<size_t>(count * m);
    // Rows start at zero because take_atom() writes just the coefficients of one atom and relies
    // on zeros for the atoms outside the fragment.
    for (Vec* v : {&R, &Da, &Db, &Va, &Vb, &Fa, &Fb}) v->assign(rows, 0.0);
    // Without `third` there is no storage for Ga and Gb, and order(3, f) must not be called.
    if (third)
      for (Vec* v : {&Ga, &Gb}) v->assign(rows, 0.0);
    Ex.assign(static_cast<size_t>(count), 0.0);
    Ec.assign(static_cast<size_t>(count), 0.0);
  }
  double* row(Vec& v, int64_t f) { return v.data() + f * m; }
  // Order-q energy of fragment f (q = 0, 1, 2, 3).
  double order(int32_t q, int64_t f) {
    // These are the Taylor terms of the energy in the spin differences, with factors 1/q!: 1, 1,
    // 1/2 and 1/6. V, F and G are the first, second and third derivatives, with F and G already
    // contracted with the differences, so one more product with Da and Db completes each term. Any
    // q above 2 takes the third-order branch.
    switch (q) {
      case 0:
        return Ex[f] + Ec[f];
      case 1:
        return vec_dot(row(Va, f), row(Da, f), m) + vec_dot(row(Vb, f), row(Db, f), m);
      case 2:
        return 0.5 * vec_dot(row(Fa, f), row(Da, f), m) + 0.5 * vec_dot(row(Fb, f), row(Db, f), m);
      default:
        return (vec_dot(row(Ga, f), row(Da, f), m) + vec_dot(row(Gb, f), row(Db, f), m)) / 6.0;
    }
  }
};

// What both expansions integrate with: the molecule, the basis of the
// densities, the grid with the weights of its first grid and the functional
// (broadcast). read() takes the pool blocks; the caller releases `mol`.
struct GridInputs {
  Molecule* mol = nullptr;
  Basis* basis = nullptr;
  Grid* grid = nullptr;
  Vec weights;
  FunctionalDescriptor functional{};
  void read(const char* molecule, const char* basis_name, const char* grid_name, const char* weights_name,
            const char* functional_name) {
    // All processes read the molecule, basis and grid; the basis needs `mol`, so the order of the
    // first two reads matters. The weights stay on the master, while the functional is sent to
    // everyone at the end.
    mol = mol_read(1, molecule);
    basis = bas_read(1, basis_name, mol);
    grid = grid_read(1, grid_name);
    if (master()) {
      rec_read(functional_name, 0, &functional, sizeof functional);
      weights.resize(static_cast<size_t>(grid->npoints[0]));
      rec_read(weights_name, 0, weights.data(), 8 * static_cast<int64_t>(weights.size()));
    }
    msg_transfer(&functional, sizeof functional, 0, 0, 'b');
  }
};

// A record of n doubles on the master (empty elsewhere).
Vec read_on_master(const char* name, int64_t n) {
  Vec v(master() ? static_cast<size_t>(n) : 0);
  if (master()) rec_read(name, 0, v.data(), 8 * n);
  return v;
}

using Context = GridInputs;

// The collective driver calls of one set: reference energies and
// potentials (closed shell), kernel and (with `third`) kernel derivative
// contracted with the differences (open shell).
void integrate(Context& c, FragmentSet& s, bool third) {
  const int32_t sets = static_cast<int32_t>(s.count);
  // An empty set is normal: a single atom has no pairs, and two atoms have no triples.
  if (sets == 0) return;
  double* W = on_master(c.weights);
  // Each driver takes the descriptor by non-const pointer, so it gets a new copy and no change
  // made in one call can reach the next.
  FunctionalDescriptor f = c.functional;
  grid_xc_energy_potential_fitted(c.mol, c.basis, c.grid, W, on_master(s.R), on_master(s.R), on_master(s.Va),
                                  on_master(s.Vb), on_master(s.Ex), on_master(s.Ec), &f, sets, 1, 1);
  // The reference has equal spin halves, so one potential serves both. Copying it into Vb lets
  // order(1) treat the spins alike even though Da and Db may differ.
  if (master()) vec_copy(s.Vb.data(), s.Va.data(), s.count * s.m);
  f = c.functional;
  grid_xc_kernel_response_fitted(c.mol, c.basis, c.grid, W, on_master(s.R), on_master(s.R), on_master(s.Da),
                                 on_master(s.Db), on_master(s.Fa), on_master(s.Fb), &f, sets, 1, 0, 1);
  if (!third) return;
  f = c.functional;
  grid_xc_third_order_response_fitted(c.mol, c.basis, c.grid, W, on_master(s.R), on_master(s.R), on_master(s.Da),
                                      on_master(s.Db), on_master(s.Ga), on_master(s.Gb), &f, sets, 1, 0, 1);
}

// Copies the coefficients of atom A of the molecular vectors into row f.
void take_atom(FragmentSet& s, int64_t f, int32_t A, const Basis* fit, const Vec& r0, const Vec& da,
               const Vec& db) {
  // The row keeps the full molecular length, with the atom's coefficients at their molecular
  // offsets. Calling this again for another atom on the same row therefore builds the union of the
  // two, which is how pairs and triples are made.
  const int64_t first = fit->atom_function_offset[A], count = fit->atom_function_offset[A + 1] - first;
  vec_copy(s.row(s.R, f) + first, r0.data() + first, count);
  vec_copy(s.row(s.Da, f) + first, da.data() + first, count);
  vec_copy(s.row(s.Db, f) + first, db.data() + first, count);
}

// dE is the error against the full energy when the orders up to q are added. The second difference
// compares order q alone with the same order of the whole molecule, which separates the fragment
// error from the truncation error of the series.
void print_summary(const double* sums, const double* exact, double E, int32_t orders) {
  double running = 0.0;
  for (int32_t q = 0; q < orders; ++q) {
    running += sums[q];
    std::printf(" E%d=%12.8lf dE=%12.8lf dE%d=%12.8lf\n", q, sums[q], running - E, q, sums[q] - exact[q]);
  }
}

}  // namespace

// Collective: every process must make the call. `terms` is filled on the master and may be null.
void prop_xc_density_difference_expansion(const char* molecule, const char* fit_basis, const char* grid_name,
                                          const char* weights_name, const char* reference, const char* alpha,
                                          const char* beta, const char* functional, XcExpansionTerms* terms) {
  Context c;
  c.read(molecule, fit_basis, grid_name, weights_name, functional);
  Molecule* mol = c.mol;
  const int64_t m = c.basis->nfunc;
  const int32_t n = mol->natom;
  Vec r0 = read_on_master(reference, m), da = read_on_master(alpha, m), db = read_on_master(beta, m);
  // The record holds the total reference density and the drivers want one spin, so it is halved. A
  // coefficient of 2.0 becomes 1.0 per spin; alpha 1.1 and beta 0.9 then give differences of +0.1
  // and -0.1.
  if (master()) vec_scale(r0.data(), 0.5, m);


  // The exact energy of the SCF density (open-shell flag even when da = db).
  double E = 0.0;
  {
    Vec Va(master() ? m : 0), Vb(master() ? m : 0);
    double Ex = 0.0, Ec = 0.0;
    FunctionalDescriptor f = c.functional;
    // This has to come before the subtraction below, which overwrites the spin densities with
    // their differences from the reference.
    grid_xc_energy_potential_fitted(c.mol, c.basis, c.grid, on_master(c.weights), on_master(da), on_master(db),
                                    on_master(Va), on_master(Vb), &Ex, &Ec, &f, 1, 0, 1);
    if (master()) {
      E = Ex + Ec;
      std::printf(" Ex=%12.8lf\n Ec=%12.8lf\n E =%12.8lf\n", Ex, Ec, E);
      // From here on da and db hold differences, not densities.
      vec_axpy(da.data(), r0.data(), -1.0, m);
      vec_axpy(db.data(), r0.data(), -1.0, m);
    }
  }
  // The molecule as one fragment.
  FragmentSet mo(1, m, true);
  if (master()) {
    vec_copy(mo.R.data(), r0.data(), m);
    vec_copy(mo.Da.data(), da.data(), m);
    vec_copy(mo.Db.data(), db.data(), m);
  }
  integrate(c, mo, true);
  // Despite the name, these are the terms of the series for the undivided molecule, the target of
  // the fragment sums. The full energy is E.
  double exact[4] = {0, 0, 0, 0};
  if (master()) {
    double running = 0.0;
    for (int32_t q = 0; q < 4; ++q) {
      exact[q] = mo.order(q, 0);
      running += exact[q];
      std::printf(" E%d=%12.8lf dE=%12.8lf\n", q, exact[q], running - E);
    }
    if (terms) *terms = {E, exact[0], exact[1], exact[2], exact[3]};
  }

  // Atoms.
  FragmentSet at(n, m, true);
  // Fragment f is atom A itself, so row A is zero outside that atom's functions.
  if (master())
    for (int32_t A = 0; A < n; ++A) take_atom(at, A, A, c.basis, r0, da, db);
  integrate(c, at, true);
  // These sums carry on through the pairs and triples, so each later summary covers all fragment
  // sizes up to that point.
  double sums[4] = {0, 0, 0, 0};
  Vec atom_terms(master() ? 4 * static_cast<size_t>(n) : 0);
  if (master()) {
    for (int32_t A = 0; A < n; ++A) {
      for (int32_t q = 0; q < 4; ++q) {
        atom_terms[4 * A + q] = at.order(q, A);
        sums[q] += atom_terms[4 * A + q];
      }
      std::printf(" en=%12.8lf %12.8lf %12.8lf %12.8lf\n", atom_terms[4 * A], atom_terms[4 * A + 1],
                  atom_terms[4 * A + 2], atom_terms[4 * A + 3]);
    }
    print_summary(sums, exact, E, 4);
  }

  // Pairs i > j at i(i-1)/2 + j.
  const int64_t npair = static_cast<int64_t>(n) * (n - 1) / 2;
  // Pairs and triples stop at second order, so no kernel derivative is allocated for them.
  FragmentSet pr(npair, m, false);
  if (master())
    for (int32_t i = 1; i < n; ++i)
      for (int32_t j = 0; j < i; ++j) {
        // With i = 2 and j = 1 the index is 2*1/2 + 1 = 2, the last of the three pairs of a
        // triatomic.
        const int64_t p = static_cast<int64_t>(i) * (i - 1) / 2 + j;
        take_atom(pr, p, i, c.basis, r0, da, db);
        take_atom(pr, p, j, c.basis, r0, da, db);
      }
  integrate(c, pr, false);
  Vec pair_terms(master() ? 3 * static_cast<size_t>(npair) : 0);
  // Needs i > j, since the arguments are not sorted here, and q below 3.
  const auto pair = [&](int32_t i, int32_t j, int32_t q) {
    return pair_terms[3 * (static_cast<int64_t>(i) * (i - 1) / 2 + j) + q];
  };
  if (master()) {
    for (int32_t i = 1; i < n; ++i)
      for (int32_t j = 0; j < i; ++j) {
        const int64_t p = static_cast<int64_t>(i) * (i - 1) / 2 + j;
        for (int32_t q = 0; q < 3; ++q) {
          // Just the part that the separate atoms lack is kept: a pair at -10.5 with atoms at -6.0
          // and -4.0 contributes -0.5. For a diatomic the sums then telescope to the terms of the
          // whole molecule.
          pair_terms[3 * p + q] = pr.order(q, p) - (atom_terms[4 * i + q] + atom_terms[4 * j + q]);
          sums[q] += pair_terms[3 * p + q];
        }
        std::printf(" eo=%12.8lf %12.8lf %12.8lf\n", pair_terms[3 * p], pair_terms[3 * p + 1], pair_terms[3 * p + 2]);
      }
    print_summary(sums, exact, E, 3);
    std::fflush(stdout);
  }

  // Triples k > j > l at k(k-1)(k-2)/6 + j(j-1)/2 + l.
  const int64_t ntriple = static_cast<int64_t>(n) * (n - 1) * (n - 2) / 6;
  FragmentSet tr(ntriple, m, false);
  // For four atoms, (3, 2, 1) gives 1 + 1 + 1 = 3, the last of four triples. The arguments must be
  // in descending order.
  const auto triple_index = [](int32_t k, int32_t j, int32_t l) {
    return static_cast<int64_t>(k) * (k - 1) * (k - 2) / 6 + static_cast<int64_t>(j) * (j - 1) / 2 + l;
  };
  if (master())
    for (int32_t k = 2; k < n; ++k)
      for (int32_t j = 1; j < k; ++j)
        for (int32_t l = 0; l < j; ++l)
          for (int32_t A : {k, j, l}) take_atom(tr, triple_index(k, j, l), A, c.basis, r0, da, db);
  integrate(c, tr, false);
  // The atom and pair parts of a triple's order-q term.
  const auto lower_parts = [&](int32_t k, int32_t j, int32_t l, int32_t q) {
    // Each pair is named with its larger atom first, as pair() requires; this rests on k > j > l.
    return atom_terms[4 * l + q] + atom_terms[4 * j + q] + atom_terms[4 * k + q] + pair(j, l, q) + pair(k, l, q) +
           pair(k, j, q);
  };
  if (master()) {
    for (int32_t k = 2; k < n; ++k)
      for (int32_t j = 1; j < k; ++j)
        for (int32_t l = 0; l < j; ++l) {
          const int64_t t = triple_index(k, j, l);
          double d[3];
          for (int32_t q = 0; q < 3; ++q) {
            // Removing three atoms and three pairs leaves the genuine three-atom part. For a
            // triatomic the summary differences per order should therefore vanish up to rounding.
            d[q] = tr.order(q, t) - lower_parts(k, j, l, q);
            sums[q] += d[q];
          }
          std::printf(" ep=%12.8lf %12.8lf %12.8lf\n", d[0], d[1], d[2]);
        }
    print_summary(sums, exact, E, 3);
    std::fflush(stdout);

    // Three-atom increments on each triple's own grid.
    for (int32_t k = 2; k < n; ++k)
      for (int32_t j = 1; j < k; ++j)
        for (int32_t l = 0; l < j; ++l) {
          Vec ref, dac, dbc;
          // The coefficients are packed without gaps in the order l, j, k, which must match the
          // order of the blocks and centres passed to the cluster integration.
          for (int32_t A : {l, j, k}) {
            const int64_t first = c.basis->atom_function_offset[A], last = c.basis->atom_function_offset[A + 1];
            ref.insert(ref.end(), r0.begin() + first, r0.begin() + last);
            dac.insert(dac.end(), da.begin() + first, da.begin() + last);
            dbc.insert(dbc.end(), db.begin() + first, db.begin() + last);
          }
          Vec v(ref.size(), 0.0);
          double energy = 0.0;
          FunctionalDescriptor f = c.functional;
          // This runs inside the master's branch and is not a collective call, unlike the drivers
          // used above.
          grid_xc_cluster_energy_potential(&energy, v.data(), ref.data(), c.basis->blocks[l], c.basis->blocks[j],
                                           c.basis->blocks[k], nullptr, c.basis->xyz + 3 * l, c.basis->xyz + 3 * j,
                                           c.basis->xyz + 3 * k, nullptr, &f);
          const int64_t size = static_cast<int64_t>(ref.size());
          // The subtracted atom and pair parts come from the molecular grid, so the increment also
          // contains the difference between the two grids. It is printed for comparison and not
          // added to the sums.
          const double e0 = energy - lower_parts(k, j, l, 0);
          const double e1 = vec_dot(v.data(), dac.data(), size) + vec_dot(v.data(), dbc.data(), size) -
                            lower_parts(k, j, l, 1);
          std::printf(" e =%12.8lf %12.8lf\n", e0, e1);
          std::fflush(stdout);
        }
  }
  // Released last, and on every process, because the basis and grid are in use up to this point.
  mem_release(mol);
}

namespace {

// The terms of one density (reference R, differences A and B): orders 0 to
// `orders` - 1. Collective.
struct Terms {
  // Zero defaults matter: other processes return them unchanged, and the third-order entry stays
  // zero when it is not requested.
  double e[4] = {0, 0, 0, 0};
};

struct Run : GridInputs {
  // The driver sets n and L after read() and sizes the work matrices on the master before the
  // first evaluate(). All evaluations share those matrices, so results must be used before the
  // next call.
  int32_t n;  // functions
  int64_t L;
  Vec V, Fa, Fb, Ga, Gb;  // work matrices (master)

  Terms evaluate(Vec& R, Vec& A, Vec& B, int32_t orders) {
    double* W = on_master(weights);
    Terms t;
    double ex = 0.0, ec = 0.0;
    FunctionalDescriptor f = functional;
    // R and V are each passed for both spins, as the reference is the same for alpha and beta.
    grid_xc_expansion_energy_matrix(mol, basis, grid, W, on_master(R), on_master(R), on_master(V), on_master(V), &ex,
                                    &ec, &f, 1, 1);
    f = functional;
    grid_xc_expansion_linear_response(mol, basis, grid, W, on_master(R), on_master(R), on_master(A), on_master(B),
                                      on_master(Fa), on_master(Fb), &f, 1, 0, 1);
    // `orders` counts from zero, so 4 is what asks for the third-order term; orders 0 to 2 are
    // computed in any case.
    if (orders > 3) {
      f = functional;
      grid_xc_expansion_quadratic_response(mol, basis, grid, W, on_master(R), on_master(R), on_master(A),
                                           on_master(B), on_master(Ga), on_master(Gb), &f, 1, 0, 1);
    }
    if (!master()) return t;
    t.e[0] = ex + ec;
    // The matrices are packed triangles, so they are contracted with a trace product; a plain dot
    // product would take each off-diagonal element once.
    t.e[1] = vec_trace_product(V.data(), A.data(), n, 0, 0) + vec_trace_product(V.data(), B.data(), n, 0, 0);
    t.e[2] = 0.5 * (vec_trace_product(Fa.data(), A.data(), n, 0, 0) + vec_trace_product(Fb.data(), B.data(), n, 0, 0));
    if (orders > 3)
      t.e[3] = (vec_trace_product(Ga.data(), A.data(), n, 0, 0) + vec_trace_product(Gb.data(), B.data(), n, 0, 0)) /
               6.0;
    return t;
  }
};

// Copies the packed block (atom a rows, atom b columns, a >= b) of `from`.
void copy_block(Vec& to, const Vec& from, const Basis* basis, int32_t a, int32_t b) {
  const int32_t* o = basis->atom_function_offset;
  for (int64_t r = o[a]; r < o[a + 1]; ++r) {
    // A diagonal block stops at the diagonal, while a block of two atoms is a full rectangle. With
    // offsets 0, 2, 3, block (0, 0) covers packed elements 0 to 2 and block (1, 0) covers 3 and 4.
    // With a < b the index formula would address the wrong elements.
    const int64_t last = a == b ? r : o[b + 1] - 1;
    for (int64_t c = o[b]; c <= last; ++c) to[r * (r + 1) / 2 + c] = from[r * (r + 1) / 2 + c];
  }
}

// Indexed by fragment size less one: n for atoms, o for pairs, p for triples, q for quadruples.
const char kChannel[4] = {'n', 'o', 'p', 'q'};

}  // namespace

// Collective, like the fitted version, but the reference is built here from atomic occupations
// instead of being read. `out` is filled on the master with the undivided molecule's terms and may
// be null.
void prop_xc_density_difference_expansion_nn(const char* molecule, const char* basis_name, const char* grid_name,
                                             const char* weights_name, const char* alpha, const char* beta,
                                             const char* functional, XcExpansionTerms* out) {
  Run run;
  run.read(molecule, basis_name, grid_name, weights_name, functional);
  Molecule* mol = run.mol;
  run.n = run.basis->nfunc;
  run.L = static_cast<int64_t>(run.n) * (run.n + 1) / 2;
  const int32_t natoms = mol->natom;
  const int64_t L = run.L;
  Vec Da = read_on_master(alpha, L), Db = read_on_master(beta, L), D0;
  if (master()) {
    Vec q(static_cast<size_t>(run.n));
    atom_basis_function_occupations(q.data(), run.basis->blocks, natoms);
    D0.assign(L, 0.0);
    // The reference is diagonal, with half of each occupation per spin: function 2 sits at packed
    // element 2*3/2 + 2 = 5, and an occupation of 2 gives 1.0.
    for (int64_t k = 0; k < run.n; ++k) D0[k * (k + 1) / 2 + k] = 0.5 * q[k];
    for (Vec* v : {&run.V, &run.Fa, &run.Fb, &run.Ga, &run.Gb}) v->assign(L, 0.0);
  }

  // The exact energy (open-shell flag even for a closed shell).
  double E = 0.0;
  {
    Vec Va(master() ? L : 0), Vb(master() ? L : 0);
    double ex = 0.0, ec = 0.0;
    FunctionalDescriptor f = run.functional;
    // Evaluated while Da and Db are still full densities; the subtraction after it turns them into
    // differences.
    grid_xc_expansion_energy_matrix(mol, run.basis, run.grid, on_master(run.weights), on_master(Da), on_master(Db),
                                    on_master(Va), on_master(Vb), &ex, &ec, &f, 0, 1);
    if (master()) {
      E = ex + ec;
      std::printf(" Ex=%12.8lf\n Ec=%12.8lf\n E =%12.8lf\n", ex, ec, E);
      std::fflush(stdout);
      vec_axpy(Da.data(), D0.data(), -1.0, L);
      vec_axpy(Db.data(), D0.data(), -1.0, L);
    }
  }
  const Terms whole = run.evaluate(D0, Da, Db, 4);
  if (master()) {
    double running = 0.0;
    for (int32_t k = 0; k < 4; ++k) {
      running += whole.e[k];
      std::printf(" E%d=%12.8lf dE=%12.8lf\n", k, whole.e[k], running - E);
    }
    std::fflush(stdout);
    if (out) *out = {E, whole.e[0], whole.e[1], whole.e[2], whole.e[3]};
  }

  // Channels of 1 to 4 atoms; the increment of a fragment is its term less
  // the increments of all its proper subsets.
  std::map<std::vector<int32_t>, Terms> increments;
  Vec R(master() ? L : 0), A(master() ? L : 0), B(master() ? L : 0);
  double totals[4] = {0, 0, 0, 0};  // running sums over the channels
  for (int32_t size = 1; size <= 4; ++size) {
    // Third order is followed for atoms and pairs and dropped for triples and quadruples, whose
    // cost is limited to orders 0 to 2.
    const int32_t orders = size <= 2 ? 4 : 3;
    double channel[4] = {0, 0, 0, 0};
    // One fragment: atoms ascending in `atoms`.
    const auto fragment = [&](const std::vector<int32_t>& atoms) {
      // The master alone fills the matrices, but every process goes on to evaluate(). All of them
      // walk the same fragments, which keeps the collective calls matched.
      if (master()) {
        vec_fill(R.data(), 0.0, L);
        vec_fill(A.data(), 0.0, L);
        vec_fill(B.data(), 0.0, L);
        for (int32_t x = 0; x < size; ++x)
          for (int32_t y = x; y < size; ++y) {
            const int32_t a = atoms[y], b = atoms[x];  // a >= b
            // The reference has no elements between atoms, so its diagonal blocks suffice. The
            // differences also need the blocks between the fragment's atoms.
            if (a == b) copy_block(R, D0, run.basis, a, b);
            copy_block(A, Da, run.basis, a, b);
            copy_block(B, Db, run.basis, a, b);
          }
      }
      Terms t = run.evaluate(R, A, B, orders);
      if (!master()) return;
      // The masks run over the non-empty proper subsets: none for one atom, 1 to 6 for three. Mask
      // 5 (binary 101) selects the first and third atoms.
      for (uint32_t mask = 1; mask + 1 < (1u << size); ++mask) {
        std::vector<int32_t> sub;
        for (int32_t x = 0; x < size; ++x)
          if (mask & (1u << x)) sub.push_back(atoms[x]);
        // The subset is ascending, as its key was when stored, and smaller sizes are finished
        // first, so the entry exists. A missing key would silently insert zeros and leave that
        // part unsubtracted.
        const Terms& s = increments[sub];
        for (int32_t k = 0; k < orders; ++k) t.e[k] -= s.e[k];
      }
      // Stored after the subtraction, because larger fragments need increments here; raw terms
      // would count the smaller subsets repeatedly.
      increments[atoms] = t;
      for (int32_t k = 0; k < orders; ++k) channel[k] += t.e[k];
      std::printf(" e%c=", kChannel[size - 1]);
      for (int32_t k = 0; k < orders; ++k) std::printf(k == 0 ? "%12.8lf" : " %12.8lf", t.e[k]);
      std::printf("\n");
      std::fflush(stdout);
    };
    // Fragments in the order of their index: the largest atom outermost,
    // every atom ascending within its range.
    std::vector<int32_t> atoms(size);
    const auto walk = [&](auto&& self, int32_t slot, int32_t below) -> void {
      if (slot < 0) return fragment(atoms);
      // Starting at `slot` leaves enough smaller atoms for the slots below. Three atoms taken in
      // pairs give {0,1}, {0,2}, {1,2}; with fewer atoms than slots the loop is empty and no
      // fragment is evaluated.
      for (int32_t a = slot; a < below; ++a) {
        atoms[slot] = a;
        self(self, slot - 1, a);
      }
    };
    walk(walk, size - 1, natoms);
    if (master()) {
      double running = 0.0;
      for (int32_t k = 0; k < orders; ++k) {
        // `totals` spans all sizes so far, while `running` restarts and adds the orders, so dE is
        // the error with both the fragment size and the order cut off here.
        totals[k] += channel[k];
        running += totals[k];
        std::printf(" E%d%c=%12.8lf dE=%12.8lf dE%d=%12.8lf\n", k, kChannel[size - 1], channel[k], running - E, k,
                    totals[k] - whole.e[k]);
      }
      std::fflush(stdout);
    }
  }
  mem_release(mol);
}

}  // namespace kelvane
