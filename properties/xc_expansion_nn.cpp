// Expansion of the exchange-correlation energy about the promolecule over
// density matrices of the orbital basis (D2EXCNN): atoms, pairs, triples
// and quadruples, each integrated on its own.
#include <cstdio>
#include <map>
#include <vector>

#include "dft/functional.h"
#include "dft/grid_record.h"
#include "dft/xc_dm.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "properties/xc_expansion.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using Vec = std::vector<double>;

// The master alone holds the matrices and weights. The other nodes keep empty vectors and pass
// null through on_master.
bool master() { return run_state.master != 0; }
double* on_master(Vec& v) { return master() ? v.data() : nullptr; }

// The terms of one density (reference R, differences A and B): orders 0 to
// `orders` - 1. Collective.
struct Terms {
  // Entry k is the term of order k. Entries at or above the requested orders stay zero, and so
  // does the whole struct on nodes other than the master.
  double e[4] = {0, 0, 0, 0};
};

// State shared by the evaluations of one call. The work matrices are overwritten by each evaluate,
// so nothing in them outlives the terms computed from them.
struct Run {
  const Molecule* mol;
  Basis* basis;
  Grid* grid;
  Vec weights;
  FunctionalDescriptor functional{};
  int32_t n;  // functions
  int64_t L;
  Vec V, Fa, Fb, Ga, Gb;  // work matrices (master)

  // Each node must enter with the same `orders`: the quadratic response is a collective call made
  // only above 3, and the nodes have to agree on whether it runs.
  Terms evaluate(Vec& R, Vec& A, Vec& B, int32_t orders) {
    double* W = on_master(weights);
    Terms t;
    double ex = 0.0, ec = 0.0;
    // The calls take the descriptor through a non-const pointer, so each gets a fresh copy and
    // `functional` stays as it was broadcast.
    FunctionalDescriptor f = functional;
    // Both spins share the reference R, so it is passed twice and the single V receives the
    // potential of either spin.
    grid_xc_expansion_energy_matrix(mol, basis, grid, W, on_master(R), on_master(R), on_master(V), on_master(V), &ex,
                                    &ec, &f, 1, 1);
    f = functional;
    grid_xc_expansion_linear_response(mol, basis, grid, W, on_master(R), on_master(R), on_master(A), on_master(B),
                                      on_master(Fa), on_master(Fb), &f, 1, 0, 1);
    if (orders > 3) {
      f = functional;
      grid_xc_expansion_quadratic_response(mol, basis, grid, W, on_master(R), on_master(R), on_master(A),
                                           on_master(B), on_master(Ga), on_master(Gb), &f, 1, 0, 1);
    }
    if (!master()) return t;
    t.e[0] = ex + ec;
    t.e[1] = vec_trace_product(V.data(), A.data(), n, 0, 0) + vec_trace_product(V.data(), B.data(), n, 0, 0);
    // Fa and Fb each respond to A and B together, so these two traces already cover all four spin
    // pairs; 0.5 is the Taylor factor of second order, as 1/6 is that of third order below.
    t.e[2] = 0.5 * (vec_trace_product(Fa.data(), A.data(), n, 0, 0) + vec_trace_product(Fb.data(), B.data(), n, 0, 0));
    if (orders > 3)
      t.e[3] = (vec_trace_product(Ga.data(), A.data(), n, 0, 0) + vec_trace_product(Gb.data(), B.data(), n, 0, 0)) /
               6.0;
    return t;
  }
};

// Copies the packed block (atom a rows, atom b columns, a >= b) of `from`.
void copy_block(Vec& to, const Vec& from, const Basis* basis, int32_t a, int32_t b) {
  // Rows r and columns c are global function indices, so a block keeps its place in the full
  // matrix and fragments need no renumbering.
  const int32_t* o = basis->atom_function_offset;
  for (int64_t r = o[a]; r < o[a + 1]; ++r) {
    // A diagonal block stops at the diagonal because only the lower triangle is stored. For an
    // atom with functions 2 to 4, row 3 copies columns 2 and 3, at packed positions 8 and 9.
    const int64_t last = a == b ? r : o[b + 1] - 1;
    for (int64_t c = o[b]; c <= last; ++c) to[r * (r + 1) / 2 + c] = from[r * (r + 1) / 2 + c];
  }
}

const char kChannel[4] = {'n', 'o', 'p', 'q'};

}  // namespace

void prop_xc_density_difference_expansion_nn(const char* molecule, const char* basis_name, const char* grid_name,
                                             const char* weights_name, const char* alpha, const char* beta,
                                             const char* functional, XcExpansionTerms* out) {
  Run run;
  Molecule* mol = mol_read(1, molecule);
  run.mol = mol;
  run.basis = bas_read(1, basis_name, mol);
  run.grid = grid_read(1, grid_name);
  run.n = run.basis->nfunc;
  // The cast comes before the product so that a large basis does not overflow 32 bits.
  run.L = static_cast<int64_t>(run.n) * (run.n + 1) / 2;
  const int32_t natoms = mol->natom;
  const int64_t L = run.L;
  Vec Da, Db, D0;
  if (master()) {
    rec_read(functional, 0, &run.functional, sizeof run.functional);
    run.weights.resize(static_cast<size_t>(run.grid->npoints[0]));
    rec_read(weights_name, 0, run.weights.data(), 8 * static_cast<int64_t>(run.weights.size()));
    Da.resize(L);
    Db.resize(L);
    rec_read(alpha, 0, Da.data(), 8 * L);
    rec_read(beta, 0, Db.data(), 8 * L);
    Vec q(static_cast<size_t>(run.n));
    atom_basis_function_occupations(q.data(), run.basis->blocks, natoms);
    D0.assign(L, 0.0);
    // Diagonal element k sits at packed position k(k+1)/2+k, that is 0, 2, 5 and so on; everything
    // off the diagonal stays zero.
    for (int64_t k = 0; k < run.n; ++k) D0[k * (k + 1) / 2 + k] = 0.5 * q[k];
    for (Vec* v : {&run.V, &run.Fa, &run.Fb, &run.Ga, &run.Gb}) v->assign(L, 0.0);
  }
  // Only the master has read the descriptor, so this must precede the first integration, which
  // every node enters.
  msg_transfer(&run.functional, sizeof run.functional, 0, 0, 'b');

  // The exact energy (open-shell flag even for a closed shell).
  double E = 0.0;
  {
    // Receive the potentials of this call, of which only the energies are used.
    Vec Va(master() ? L : 0), Vb(master() ? L : 0);
    double ex = 0.0, ec = 0.0;
    FunctionalDescriptor f = run.functional;
    grid_xc_expansion_energy_matrix(mol, run.basis, run.grid, on_master(run.weights), on_master(Da), on_master(Db),
                                    on_master(Va), on_master(Vb), &ex, &ec, &f, 0, 1);
    if (master()) {
      E = ex + ec;
      std::printf(" Ex=%12.8lf\n Ec=%12.8lf\n E =%12.8lf\n", ex, ec, E);
      std::fflush(stdout);
      // From here on Da and Db hold the differences from the reference. The exact energy needs the
      // full densities, so the subtraction has to follow it.
      vec_axpy(Da.data(), D0.data(), -1.0, L);
      vec_axpy(Db.data(), D0.data(), -1.0, L);
    }
  }
  const Terms whole = run.evaluate(D0, Da, Db, 4);
  if (master()) {
    double running = 0.0;
    for (int32_t k = 0; k < 4; ++k) {
      // running - E is the error of the series cut after order k.
      running += whole.e[k];
      std::printf(" E%d=%12.8lf dE=%12.8lf\n", k, whole.e[k], running - E);
    }
    std::fflush(stdout);
    if (out) *out = {E, whole.e[0], whole.e[1], whole.e[2], whole.e[3]};
  }

  // Channels of 1 to 4 atoms; the increment of a fragment is its term less
  // the increments of all its proper subsets.
  std::map<std::vector<int32_t>, Terms> increments;
  // Fragment matrices have the full molecular size and are reused, being zeroed for each fragment.
  Vec R(master() ? L : 0), A(master() ? L : 0), B(master() ? L : 0);
  double totals[4] = {0, 0, 0, 0};  // running sums over the channels
  for (int32_t size = 1; size <= 4; ++size) {
    // The third order is evaluated for atoms and pairs only; triples and quadruples stop at the
    // second.
    const int32_t orders = size <= 2 ? 4 : 3;
    double channel[4] = {0, 0, 0, 0};
    // One fragment: atoms ascending in `atoms`.
    const auto fragment = [&](const std::vector<int32_t>& atoms) {
      if (master()) {
        vec_fill(R.data(), 0.0, L);
        vec_fill(A.data(), 0.0, L);
        vec_fill(B.data(), 0.0, L);
        for (int32_t x = 0; x < size; ++x)
          for (int32_t y = x; y < size; ++y) {
            // The reference is diagonal, so R needs only the blocks with a == b, while A and B
            // also take the blocks between different atoms of the fragment.
            const int32_t a = atoms[y], b = atoms[x];  // a >= b
            if (a == b) copy_block(R, D0, run.basis, a, b);
            copy_block(A, Da, run.basis, a, b);
            copy_block(B, Db, run.basis, a, b);
          }
      }
      // Stands outside the master guard because all nodes take part in the integration.
      Terms t = run.evaluate(R, A, B, orders);
      if (!master()) return;
      // The masks run over the non-empty proper subsets: none for an atom, 1 and 2 for a pair, 1
      // to 6 for a triple (three atoms and three pairs). Sizes are handled in rising order, so
      // each subset's increment is already stored.
      for (uint32_t mask = 1; mask + 1 < (1u << size); ++mask) {
        std::vector<int32_t> sub;
        for (int32_t x = 0; x < size; ++x)
          if (mask & (1u << x)) sub.push_back(atoms[x]);
        const Terms& s = increments[sub];
        for (int32_t k = 0; k < orders; ++k) t.e[k] -= s.e[k];
      }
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
    // Fills the slots from the last down, each below the one after it; starting at a = slot leaves
    // enough smaller atoms for the remaining slots. Pairs of three atoms come as {0,1}, {0,2},
    // {1,2}. Every node walks the same sequence, which keeps the collective calls matched.
    const auto walk = [&](auto&& self, int32_t slot, int32_t below) -> void {
      if (slot < 0) return fragment(atoms);
      for (int32_t a = slot; a < below; ++a) {
        atoms[slot] = a;
        self(self, slot - 1, a);
      }
    };
    // With fewer atoms than `size` no fragment is visited and the channel sums print as zero.
    walk(walk, size - 1, natoms);
    if (master()) {
      double running = 0.0;
      for (int32_t k = 0; k < orders; ++k) {
        // The increments telescope: once `size` reaches the number of atoms, totals[k] equals the
        // molecular term of order k up to rounding.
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
