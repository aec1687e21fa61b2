// A molecule with an orbital (and optionally a fitting) basis from a shipped
// or written library, its in-core integrals and a core-Hamiltonian start, for
// the tests of the in-core program.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "correlation/incore/incore.h"
#include "integrals/fock/incore_integrals.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/ortho.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane::incore_test {

using namespace scf_test;

inline std::vector<TestAtom> water() {
  return {{8, 0, -0.143225816552, 0}, {1, 1.638036840407, 1.136548822547, 0}, {1, -1.638036840407, 1.136548822547, 0}};
}
inline std::vector<TestAtom> hydroxyl() { return {{8, 0, 0, 0}, {1, 0, 0, 1.832}}; }
inline std::vector<TestAtom> hydrogen() { return {{1, 0, 0, 0}, {1, 0, 0, 1.4}}; }

// Length of a packed lower triangle of p rows, and also the offset of row p: element (3,1) is at
// tri(3)+1 = 7.
inline int64_t tri(int64_t p) { return p * (p + 1) / 2; }

// S, T and H are packed over n orbitals, with m = tri(n) elements. G is packed over the m orbital
// pairs, Vinv over the nfit fitting functions, and B has one row of nfit numbers per orbital pair.
// The rows of start are orbitals.
struct System {
  Molecule* mol = nullptr;
  Basis* basis = nullptr;
  Basis* fit = nullptr;
  int n = 0, nfit = 0;
  int64_t m = 0;
  double enuc = 0;
  std::vector<double> S, T, H, G, Vinv, B, start;

  // library: a path; fitted: read "basis2" too and set up the fitted arrays,
  // plain: the four-index array (both with `both`).
  void load(const std::vector<TestAtom>& atoms, const std::string& library, bool fitted, bool plain = true) {
    // The store is emptied first, so the names read back below belong to this molecule and not to
    // an earlier load in the same program.
    fresh_store();
    basis_test::write_molecule(atoms);
    printed([&] {
      bas_read_basis_sets(library.c_str(), "basis", "Basis", "Molecule", "Nbasis", nullptr, nullptr, 137.0359895, 0,
                          0, 0, 0);
      if (fitted)
        bas_read_basis_sets(library.c_str(), "basis2", "Basis2", "Molecule", "Nfit", nullptr, nullptr, 0.0, 0, 0, 1,
                            0);
    });
    mol = mol_read(1, "Molecule");
    basis = bas_read(1, "Basis", mol);
    fit = fitted ? bas_read(1, "Basis2", mol) : nullptr;
    n = basis->nfunc;
    nfit = fitted ? fit->nfunc : 0;
    m = tri(n);
    S.assign(m, 0);
    T.assign(m, 0);
    H.assign(m, 0);
    // Without `plain`, G stays empty, and neither g() nor an unfitted scf() without Gother may be
    // used.
    if (plain) {
      G.assign(tri(m), 0);
      printed([&] { icci_integrals(mol, basis, &enuc, S.data(), T.data(), H.data(), G.data()); });
    }
    if (fitted) {
      Vinv.assign(tri(nfit), 0);
      B.assign(m * nfit, 0);
      printed([&] { icci_ri_integrals(mol, basis, fit, &enuc, S.data(), T.data(), H.data(), Vinv.data(), B.data()); });
    }
    // Needs S and H, so at least one of the two integral calls above must have run.
    core_start();
  }
  // Orthonormalised unit vectors rotated to the eigenvectors of H.
  void core_start() {
    const int64_t nn = int64_t{n} * n;
    start.assign(nn, 0);
    // Unit rows are the starting set that Gram-Schmidt orthonormalises in the metric S.
    for (int i = 0; i < n; ++i) start[int64_t{i} * n + i] = 1;
    la_gram_schmidt(S.data(), start.data(), n);
    std::vector<double> X(nn), F(m), U(nn), e(n), C(nn);
    // F = start H start^T. The three flags describe the operands and the result: -1 is a full
    // matrix as stored, 0 a packed triangle and 1 a transposed matrix.
    la_multiply_blocked(start.data(), H.data(), X.data(), n, n, n, -1, 0, -1, 1.0, 0.0);
    la_multiply_blocked(X.data(), start.data(), F.data(), n, n, n, -1, 1, 0, 1.0, 0.0);
    la_eigen_symmetric(F.data(), U.data(), e.data(), n);
    // Rows of U are eigenvectors in the orthonormal set; multiplying by start expresses them in
    // the basis functions again.
    la_multiply_blocked(U.data(), start.data(), C.data(), n, n, n, -1, -1, -1, 1.0, 0.0);
    start = C;
  }
  double g(int p, int q, int r, int s) const { return G[jk_incore_slot(p, q, r, s)]; }
  // Fitted integral (pq|rs).
  double gfit(int p, int q, int r, int s) const {
    // The larger index goes first, so (0,2) and (2,0) both read row tri(2)+0 = 3.
    const double* x = B.data() + (p >= q ? tri(p) + q : tri(q) + p) * nfit;
    const double* y = B.data() + (r >= s ? tri(r) + s : tri(s) + r) * nfit;
    double sum = 0;
    for (int P = 0; P < nfit; ++P)
      for (int Q = 0; Q < nfit; ++Q) sum += x[P] * packed(Vinv, P, Q) * y[Q];
    return sum;
  }
  // The fitted supermatrix in the layout of the four-index array.
  std::vector<double> fitted_supermatrix() const {
    // The result is packed like G, so it can be passed to scf() as Gother.
    std::vector<double> X(m * nfit), out(tri(m));
    la_multiply_blocked(B.data(), Vinv.data(), X.data(), static_cast<int32_t>(m), nfit, nfit, -1, 0, -1, 1.0, 0.0);
    la_multiply_blocked(X.data(), B.data(), out.data(), static_cast<int32_t>(m), nfit, static_cast<int32_t>(m), -1,
                        1, 0, 1.0, 0.0);
    return out;
  }

  // E leaves out the nuclear repulsion: callers add enuc to get a total. out is the text the
  // solver printed.
  struct Scf {
    std::vector<double> Ca, Cb, ea, eb;
    double E = 0;
    std::string out;
  };
  // The solver works on copies of start, so a System can be solved repeatedly from the same guess.
  // Gother replaces G in an unfitted run and is ignored in a fitted one.
  Scf scf(int na, int nb, int closed, bool fitted, const double* Gother = nullptr) {
    Scf r;
    r.Ca = start;
    r.Cb = start;
    r.ea.assign(n, 0);
    r.eb.assign(n, 0);
    r.out = printed([&] {
      if (fitted)
        icci_ri_scf_solve(S.data(), H.data(), Vinv.data(), B.data(), r.Ca.data(), r.Cb.data(), r.ea.data(),
                          r.eb.data(), &r.E, n, na, nb, closed, nfit);
      else
        icci_scf_solve(S.data(), H.data(), Gother ? Gother : G.data(), r.Ca.data(), r.Cb.data(), r.ea.data(),
                       r.eb.data(), &r.E, n, na, nb, closed);
    });
    return r;
  }
};

}  // namespace kelvane::incore_test
