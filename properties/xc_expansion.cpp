// Expansion of the exchange-correlation energy about the promolecule over
// fitted densities (D2EXC).
#include "properties/xc_expansion.h"

#include <cstdio>
#include <vector>

#include "dft/functional.h"
#include "dft/grid_record.h"
#include "dft/xc_fitted.h"
#include "dft/xc_fitted_cluster.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using Vec = std::vector<double>;

bool master() { return run_state.master != 0; }
double* on_master(Vec& v) { return master() ? v.data() : nullptr; }

// One fragment set of `count` fragments: rows of m doubles.
struct FragmentSet {
  int64_t count = 0, m = 0;
  Vec R, Da, Db, Va, Vb, Fa, Fb, Ga, Gb, Ex, Ec;
  FragmentSet(int64_t count_, int64_t m_, bool third) : count(count_), m(m_) {
    if (!master()) return;
    const size_t rows = static_cast<size_t>(count * m);
    for (Vec* v : {&R, &Da, &Db, &Va, &Vb, &Fa, &Fb}) v->assign(rows, 0.0);
    if (third)
      for (Vec* v : {&Ga, &Gb}) v->assign(rows, 0.0);
    Ex.assign(static_cast<size_t>(count), 0.0);
    Ec.assign(static_cast<size_t>(count), 0.0);
  }
  double* row(Vec& v, int64_t f) { return v.data() + f * m; }
  // Order-q energy of fragment f (q = 0, 1, 2, 3).
  double order(int32_t q, int64_t f) {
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

struct Context {
  const Molecule* mol;
  Basis* fit;
  Grid* grid;
  Vec weights;
  FunctionalDescriptor functional{};
  int64_t m;
  int32_t n;
};

// The collective driver calls of one set: reference energies and
// potentials (closed shell), kernel and (with `third`) kernel derivative
// contracted with the differences (open shell).
void integrate(Context& c, FragmentSet& s, bool third) {
  const int32_t sets = static_cast<int32_t>(s.count);
  if (sets == 0) return;
  double* W = on_master(c.weights);
  FunctionalDescriptor f = c.functional;
  grid_xc_energy_potential_fitted(c.mol, c.fit, c.grid, W, on_master(s.R), on_master(s.R), on_master(s.Va),
                                  on_master(s.Vb), on_master(s.Ex), on_master(s.Ec), &f, sets, 1, 1);
  if (master()) vec_copy(s.Vb.data(), s.Va.data(), s.count * s.m);
  f = c.functional;
  grid_xc_kernel_response_fitted(c.mol, c.fit, c.grid, W, on_master(s.R), on_master(s.R), on_master(s.Da),
                                 on_master(s.Db), on_master(s.Fa), on_master(s.Fb), &f, sets, 1, 0, 1);
  if (!third) return;
  f = c.functional;
  grid_xc_third_order_response_fitted(c.mol, c.fit, c.grid, W, on_master(s.R), on_master(s.R), on_master(s.Da),
                                      on_master(s.Db), on_master(s.Ga), on_master(s.Gb), &f, sets, 1, 0, 1);
}

// Copies the coefficients of atom A of the molecular vectors into row f.
void take_atom(FragmentSet& s, int64_t f, int32_t A, const Basis* fit, const Vec& r0, const Vec& da,
               const Vec& db) {
  const int64_t first = fit->atom_function_offset[A], count = fit->atom_function_offset[A + 1] - first;
  vec_copy(s.row(s.R, f) + first, r0.data() + first, count);
  vec_copy(s.row(s.Da, f) + first, da.data() + first, count);
  vec_copy(s.row(s.Db, f) + first, db.data() + first, count);
}

void print_summary(const double* sums, const double* exact, double E, int32_t orders) {
  double running = 0.0;
  for (int32_t q = 0; q < orders; ++q) {
    running += sums[q];
    std::printf(" E%d=%12.8lf dE=%12.8lf dE%d=%12.8lf\n", q, sums[q], running - E, q, sums[q] - exact[q]);
  }
}

}  // namespace

void prop_xc_density_difference_expansion(const char* molecule, const char* fit_basis, const char* grid_name,
                                          const char* weights_name, const char* reference, const char* alpha,
                                          const char* beta, const char* functional, XcExpansionTerms* terms) {
  Context c;
  Molecule* mol = mol_read(1, molecule);
  c.mol = mol;
  c.fit = bas_read(1, fit_basis, mol);
  c.grid = grid_read(1, grid_name);
  c.m = c.fit->nfunc;
  c.n = mol->natom;
  const int64_t m = c.m;
  const int32_t n = c.n;
  Vec r0, da, db;
  if (master()) {
    rec_read(functional, 0, &c.functional, sizeof c.functional);
    c.weights.resize(static_cast<size_t>(c.grid->npoints[0]));
    rec_read(weights_name, 0, c.weights.data(), 8 * static_cast<int64_t>(c.weights.size()));
    r0.resize(m);
    da.resize(m);
    db.resize(m);
    rec_read(reference, 0, r0.data(), 8 * m);
    rec_read(alpha, 0, da.data(), 8 * m);
    rec_read(beta, 0, db.data(), 8 * m);
    vec_scale(r0.data(), 0.5, m);
  }
  msg_transfer(&c.functional, sizeof c.functional, 0, 0, 'b');

  // The exact energy of the SCF density (open-shell flag even when da = db).
  double E = 0.0;
  {
    Vec Va(master() ? m : 0), Vb(master() ? m : 0);
    double Ex = 0.0, Ec = 0.0;
    FunctionalDescriptor f = c.functional;
    grid_xc_energy_potential_fitted(c.mol, c.fit, c.grid, on_master(c.weights), on_master(da), on_master(db),
                                    on_master(Va), on_master(Vb), &Ex, &Ec, &f, 1, 0, 1);
    if (master()) {
      E = Ex + Ec;
      std::printf(" Ex=%12.8lf\n Ec=%12.8lf\n E =%12.8lf\n", Ex, Ec, E);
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
  if (master())
    for (int32_t A = 0; A < n; ++A) take_atom(at, A, A, c.fit, r0, da, db);
  integrate(c, at, true);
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
  FragmentSet pr(npair, m, false);
  if (master())
    for (int32_t i = 1; i < n; ++i)
      for (int32_t j = 0; j < i; ++j) {
        const int64_t p = static_cast<int64_t>(i) * (i - 1) / 2 + j;
        take_atom(pr, p, i, c.fit, r0, da, db);
        take_atom(pr, p, j, c.fit, r0, da, db);
      }
  integrate(c, pr, false);
  Vec pair_terms(master() ? 3 * static_cast<size_t>(npair) : 0);
  const auto pair = [&](int32_t i, int32_t j, int32_t q) {
    return pair_terms[3 * (static_cast<int64_t>(i) * (i - 1) / 2 + j) + q];
  };
  if (master()) {
    for (int32_t i = 1; i < n; ++i)
      for (int32_t j = 0; j < i; ++j) {
        const int64_t p = static_cast<int64_t>(i) * (i - 1) / 2 + j;
        for (int32_t q = 0; q < 3; ++q) {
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
  const auto triple_index = [](int32_t k, int32_t j, int32_t l) {
    return static_cast<int64_t>(k) * (k - 1) * (k - 2) / 6 + static_cast<int64_t>(j) * (j - 1) / 2 + l;
  };
  if (master())
    for (int32_t k = 2; k < n; ++k)
      for (int32_t j = 1; j < k; ++j)
        for (int32_t l = 0; l < j; ++l)
          for (int32_t A : {k, j, l}) take_atom(tr, triple_index(k, j, l), A, c.fit, r0, da, db);
  integrate(c, tr, false);
  // The atom and pair parts of a triple's order-q term.
  const auto lower_parts = [&](int32_t k, int32_t j, int32_t l, int32_t q) {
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
          for (int32_t A : {l, j, k}) {
            const int64_t first = c.fit->atom_function_offset[A], last = c.fit->atom_function_offset[A + 1];
            ref.insert(ref.end(), r0.begin() + first, r0.begin() + last);
            dac.insert(dac.end(), da.begin() + first, da.begin() + last);
            dbc.insert(dbc.end(), db.begin() + first, db.begin() + last);
          }
          Vec v(ref.size(), 0.0);
          double energy = 0.0;
          FunctionalDescriptor f = c.functional;
          grid_xc_cluster_energy_potential(&energy, v.data(), ref.data(), c.fit->blocks[l], c.fit->blocks[j],
                                           c.fit->blocks[k], nullptr, c.fit->xyz + 3 * l, c.fit->xyz + 3 * j,
                                           c.fit->xyz + 3 * k, nullptr, &f);
          const int64_t size = static_cast<int64_t>(ref.size());
          const double e0 = energy - lower_parts(k, j, l, 0);
          const double e1 = vec_dot(v.data(), dac.data(), size) + vec_dot(v.data(), dbc.data(), size) -
                            lower_parts(k, j, l, 1);
          std::printf(" e =%12.8lf %12.8lf\n", e0, e1);
          std::fflush(stdout);
        }
  }
  mem_release(mol);
}

}  // namespace kelvane
