// The MBF construction after an SCF.
#include "molecule/mbf/construction.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "molecule/basis_record.h"
#include "molecule/mbf/analysis.h"
#include "molecule/mbf/atom_radial.h"
#include "molecule/mbf/dense.h"
#include "molecule/mbf/energy.h"
#include "molecule/mbf/function_tables.h"
#include "molecule/mbf/orthonormal.h"
#include "molecule/mbf/radial.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using Vector = std::vector<double>;

// One spin's orbital data and the matrices of the current MBF set.
struct Spin {
  Vector c, e, occ;    // orbitals (N x N rows), energies, occupations
  MbfMatrix fock;      // orbital-basis Fock matrix (dense N x N)
  MbfMatrix rows;      // MBF rows (O x N)
  Vector smm, hmm;     // packed O
  // d is packed like smm, while sd is a full O x O matrix. Both are zeroed before each energy
  // step.
  Vector d, sd;        // from the energy step
  std::vector<Vector> moments;  // K packed O
  int32_t occupied = 0;
  // Sum of occupation times orbital energy over the occupied orbitals, the starting value of each
  // energy step.
  double reference = 0.0;
};

Vector packed(const MbfMatrix& full, int32_t n) {
  // Widening n before the product keeps the size from overflowing 32 bits.
  Vector p(static_cast<size_t>(n) * (n + 1) / 2);
  mbf_pack(p.data(), full, n);
  return p;
}

// B A B^T (packed O) for dense A over the orbital basis.
Vector over_mbf(const MbfMatrix& b, const MbfMatrix& a, int32_t o, int32_t n) {
  // The inner product is o x n. Multiplying by the transpose of B gives o x o, of which the packed
  // triangle is kept.
  return packed(mbf_multiply(mbf_multiply(b, a, o, n, n), b, o, n, o, false, true), o);
}

// The structure, the basis and the per-atom shell tables of a builder
// (master; pool blocks released through lmax, then mol).
struct ShellTables {
  Molecule* mol = nullptr;
  Basis* bas = nullptr;
  int32_t atoms = 0, N = 0;
  int32_t *lmax = nullptr, **n = nullptr, **core = nullptr, **open = nullptr, **rest = nullptr;
};

ShellTables read_shell_tables(const char* molecule, const char* basis) {
  ShellTables t;
  t.mol = mol_read(0, molecule);
  // The basis is read against the structure, so mol has to be loaded first.
  t.bas = bas_read(0, basis, t.mol);
  t.atoms = t.bas->natom;
  mbf_atom_function_tables(&t.lmax, &t.n, &t.core, &t.open, &t.rest, t.bas->blocks, t.atoms);
  t.N = mbf_count_functions(nullptr, t.n, t.lmax, nullptr, t.atoms);
  return t;
}

}  // namespace

// Builds the MBF from atomic radial functions and refines them in stages A to E, printing an
// analysis after each. The core and open functions of all atoms form O = Nc + No rows over the N
// basis functions, core rows first, and that order holds throughout. Each stage replaces rows in
// spin[k].rows and then calls evaluate, which recomputes the matrices that depend on them. The
// master process does the work; the others receive the counts and return. In the single case one
// spin is computed and copied to the other.
void mbf_build_molecular_basis(const char* mbf_ca, const char* mbf_cb, const char* mbf_fa, const char* mbf_fb,
                               const char* mbf_bonds, const char* overlap, const char* multipoles, const char* ca,
                               const char* cb, const char* ea, const char* eb, const char* oa, const char* ob,
                               const char* molecule, const char* basis, int32_t* nc_out, int32_t* no_out, double e,
                               int32_t na, int32_t nb, int32_t single, int32_t optimise, int32_t level,
                               int32_t debug) {
  int32_t counts[3] = {0, 0, 0};  // N, Nc, No
  if (!run_state.master) {
    // This transfer pairs with the one the master makes once it has counted the functions, so both
    // must keep the same length and root.
    msg_transfer(counts, 3, 1, 0, 'b');
    // no_out is written whenever nc_out is given, so callers pass both or neither.
    if (nc_out) *nc_out = counts[1], *no_out = counts[2];
    return;
  }
  (void)debug;
  const ShellTables st = read_shell_tables(molecule, basis);
  Molecule* mol = st.mol;
  Basis* bas = st.bas;
  const int32_t atoms = st.atoms, N = st.N;
  int32_t *lmax = st.lmax, **n = st.n, **core = st.core, **open = st.open, **rest = st.rest;
  std::vector<int32_t> atom_core(atoms), atom_open(atoms);
  const int32_t nc = mbf_count_functions(atom_core.data(), core, lmax, nullptr, atoms);
  const int32_t no = mbf_count_functions(atom_open.data(), open, lmax, nullptr, atoms);
  const int32_t O = nc + no;
  std::printf("\n MBF: Nc=%d No=%d Na=%d Nb=%d N=%d\n", nc, no, na, nb, N);
  mbf_print_atom_parameters(n, core, open, nullptr, mol->atomic_number, nullptr, nullptr, lmax, atoms);
  counts[0] = N, counts[1] = nc, counts[2] = no;
  msg_transfer(counts, 3, 1, 0, 'b');
  if (nc_out) *nc_out = nc, *no_out = no;
  // blocks[a][l] is an n x n table with one radial function per row; radii[a][l] has one value per
  // function.
  std::vector<double**> blocks(atoms), occupations(atoms), radii(atoms);
  mbf_allocate_atom_blocks(blocks.data(), n, lmax, atoms, 1);
  mbf_allocate_atom_blocks(occupations.data(), n, lmax, atoms, -1);
  mbf_allocate_atom_blocks(radii.data(), n, lmax, atoms, -1);

  // Orbitals, energies and occupations; E0 and the density.
  const int64_t pn = int64_t{N} * (N + 1) / 2;
  Vector s(pn);
  rec_read(overlap, 0, s.data(), pn * 8);
  const MbfMatrix sfull = mbf_unpack(s.data(), N);
  Spin spin[2];
  const int32_t spins = single ? 1 : 2;
  for (int32_t k = 0; k < spins; ++k) {
    Spin& x = spin[k];
    x.c.resize(static_cast<size_t>(N) * N);
    x.e.resize(N);
    x.occ.assign(N, 0.0);
    rec_read(k ? cb : ca, 0, x.c.data(), int64_t{N} * N * 8);
    rec_read(k ? eb : ea, 0, x.e.data(), int64_t{N} * 8);
    const char* o = k ? ob : oa;
    if (o) {
      rec_read(o, 0, x.occ.data(), int64_t{N} * 8);
    } else {
      // Without an occupation record the lowest na (or nb) orbitals get 1 and the others 0. The
      // minimum with N keeps the fill inside the vector.
      std::fill(x.occ.begin(), x.occ.begin() + std::min(k ? nb : na, N), 1.0);
    }
  }
  if (single) {
    // Only the orbital data are copied; the number of occupied orbitals of the second spin still
    // comes from nb.
    spin[1].c = spin[0].c, spin[1].e = spin[0].e, spin[1].occ = spin[0].occ;
  }
  spin[0].occupied = na;
  spin[1].occupied = nb;
  Vector p(pn, 0.0);
  double e0 = 0.0;
  for (int32_t k = 0; k < 2; ++k) {
    Spin& x = spin[k];
    for (int32_t i = 0; i < x.occupied && i < N; ++i) {
      x.reference += x.occ[i] * x.e[i];
      const double* ci = &x.c[static_cast<size_t>(i) * N];
      for (int32_t r = 0; r < N; ++r)
        for (int32_t q = 0; q <= r; ++q) p[int64_t{r} * (r + 1) / 2 + q] += x.occ[i] * ci[r] * ci[q];
    }
    // E0 is thus the sum of occupied orbital energies over both spins, not a total SCF energy.
    e0 += x.reference;
  }
  std::printf(" E0=%14.10lf\n", e0);
  // With optimise set, the natural radial functions are used for this contraction type too.
  if (bas->contraction_type == 2 && !optimise) {
    mbf_identity_radial_blocks(blocks.data(), n, lmax, atoms);
  } else {
    mbf_natural_radial_functions(blocks.data(), occupations.data(), p.data(), s.data(), n, lmax, atoms);
  }
  // Fock matrices F = sum_i e_i (S c_i)(S c_i)^T and the multipoles.
  Vector fock_packed[2];
  for (int32_t k = 0; k < 2; ++k) {
    Spin& x = spin[k];
    // Row i of C S equals (S c_i)^T because S is symmetric.
    const MbfMatrix sc = mbf_multiply(x.c, sfull, N, N, N);  // rows S c_i
    // The scaled copy is one factor and the unscaled sc the other, so each energy enters once. All
    // N orbitals take part, as the occupied ones alone would not restore the full Fock matrix.
    MbfMatrix weighted = sc;
    for (int32_t i = 0; i < N; ++i)
      for (int32_t j = 0; j < N; ++j) weighted[static_cast<size_t>(i) * N + j] *= x.e[i];
    x.fock = mbf_multiply(weighted, sc, N, N, N, true, false);
    fock_packed[k] = packed(x.fock, N);
  }
  const int32_t K = level >= 2 ? 9 : 3;
  std::vector<MbfMatrix> mfull(K);
  {
    // The K packed matrices lie back to back, matrix k at k * pn. The inner scope frees this
    // buffer once they are unpacked.
    Vector m(pn * K);
    rec_read(multipoles, 0, m.data(), pn * K * 8);
    for (int32_t k = 0; k < K; ++k) mfull[k] = mbf_unpack(m.data() + k * pn, N);
  }

  mbf_optimize_radial_functions(blocks.data(), occupations.data(), e0, fock_packed[0].data(), fock_packed[1].data(),
                                s.data(), spin[0].occ.data(), spin[1].occ.data(), n, core, open, lmax, atoms, na, nb,
                                single ? 0 : 1, optimise ? 32 : 1, 1e-7);
  // Signs and radii belong to the final coefficients, so this follows the last step that changes
  // blocks and precedes the weights 1/<r>.
  mbf_fix_phase_and_radii(blocks.data(), radii.data(), bas->blocks, lmax, n, atoms);
  mbf_print_radial_functions(blocks.data(), occupations.data(), radii.data(), n, core, open, lmax, atoms);
  for (int32_t separate : {1, 0}) {
    double estimate = 0.0;
    mbf_second_order_estimate(&estimate, fock_packed[0].data(), fock_packed[1].data(), s.data(), blocks.data(),
                              spin[0].occ.data(), spin[1].occ.data(), n, core, open, rest, lmax, nullptr, atoms, na,
                              nb, single ? 0 : 1, separate);
    // Printed relative to E0, so 0 would mean that the estimate reproduces the orbital energy sum.
    std::printf(" E    = %13.10lf\n", estimate - e0);
  }

  // The atomic MBF: core rows, then open rows; weights 1/<r>.
  MbfMatrix b0(static_cast<size_t>(O) * N);
  mbf_select_functions(b0.data(), blocks.data(), n, nullptr, nullptr, core, lmax, nullptr, atoms);
  // The core counts serve as offsets here: with core 2 and open 1 for some l, the open row comes
  // from the third radial function.
  mbf_select_functions(b0.data() + static_cast<size_t>(nc) * N, blocks.data(), n, core, nullptr, open, lmax, nullptr,
                       atoms);
  Vector w(O);
  // The weights follow the row order of b0, so those of the open rows start at nc.
  mbf_function_weights(w.data(), radii.data(), nullptr, core, lmax, nullptr, atoms);
  mbf_function_weights(w.data() + nc, radii.data(), core, open, lmax, nullptr, atoms);
  std::vector<double> z(atoms), xyz(mol->xyz, mol->xyz + 3 * atoms);
  // The sign of the atomic number is dropped for the charges used in the analysis.
  for (int32_t a = 0; a < atoms; ++a) z[a] = std::abs(mol->atomic_number[a]);
  // The extra element keeps the vector non-empty for a single atom, which has no pairs.
  Vector bonds(static_cast<size_t>(atoms) * (atoms - 1) / 2 + 1, 0.0);

  // Recomputes overlap, Fock matrix, density data and bond orders from the current rows. These go
  // stale as soon as rows changes, so each stage calls it afterwards. frozen is passed to the
  // energy step: 0 for stages A and B, nc once stage C has made the core rows orthonormal.
  auto evaluate = [&](int32_t frozen, bool with_moments) {
    for (int32_t k = 0; k < spins; ++k) {
      Spin& x = spin[k];
      x.smm = over_mbf(x.rows, sfull, O, N);
      x.hmm = over_mbf(x.rows, x.fock, O, N);
      if (with_moments) {
        x.moments.resize(K);
        for (int32_t m = 0; m < K; ++m) x.moments[m] = over_mbf(x.rows, mfull[m], O, N);
      }
      x.d.assign(x.smm.size(), 0.0);
      x.sd.assign(static_cast<size_t>(O) * O, 0.0);
      // A local copy is handed over, so repeated evaluations all start from the same reference.
      double energy = x.reference;
      mbf_subspace_energy(&energy, x.d.data(), x.sd.data(), x.hmm.data(), x.smm.data(), x.occ.data(), O, frozen,
                          x.occupied, 0);
    }
    if (single) {
      // The prints below read both spins, so the second needs its own copies even when only one
      // was computed.
      spin[1].rows = spin[0].rows, spin[1].smm = spin[0].smm, spin[1].hmm = spin[0].hmm;
      spin[1].moments = spin[0].moments, spin[1].d = spin[0].d, spin[1].sd = spin[0].sd;
    }
    mbf_print_populations(spin[0].sd.data(), spin[1].sd.data(), z.data(), core, open, lmax, atoms);
    if (with_moments) {
      Vector ma, mb;
      for (int32_t m = 0; m < K; ++m) {
        // The K packed matrices are appended in order, giving the printing routine one contiguous
        // array per spin.
        ma.insert(ma.end(), spin[0].moments[m].begin(), spin[0].moments[m].end());
        mb.insert(mb.end(), spin[1].moments[m].begin(), spin[1].moments[m].end());
      }
      mbf_print_pair_multipoles(spin[0].d.data(), spin[1].d.data(), spin[0].smm.data(), spin[1].smm.data(),
                                ma.data(), mb.data(), z.data(), xyz.data(), atom_core.data(), atom_open.data(), atoms,
                                level);
    }
    mbf_print_bond_orders(bonds.data(), spin[0].sd.data(), spin[1].sd.data(), atom_core.data(), atom_open.data(),
                          atoms);
  };

  // Stage A: the atomic MBF.
  for (Spin& x : spin) x.rows = b0;
  evaluate(0, false);
  // Stage B: projected onto the orbital space, per atom orthonormal.
  for (int32_t k = 0; k < spins; ++k) {
    Spin& x = spin[k];
    MbfMatrix out(x.rows.size());
    // The projection starts from the atomic rows b0 and not from x.rows. It writes to a separate
    // matrix because b0 is needed again in stage E.
    mbf_project_onto_orbitals(out.data(), b0.data(), x.c.data(), s.data(), x.occ.data(), atom_core.data(),
                              atom_open.data(), e, atoms, N, O, x.occupied);
    x.rows = out;
  }
  evaluate(0, false);
  // Stage C: core orthonormal over the molecule, open per atom.
  for (int32_t k = 0; k < spins; ++k)
    mbf_orthonormalize_block(spin[k].rows.data(), spin[k].rows.data(), s.data(), atom_open.data(), atoms, N, O, nc);
  evaluate(nc, false);
  // Stage D: the open rows orthonormal with the weights 1/<r>.
  for (int32_t k = 0; k < spins; ++k) {
    // Only the open rows are passed, and the weights are shifted by the same nc so that row and
    // weight match. A mean radius of 2 bohr gives weight 0.5, so compact functions count more than
    // diffuse ones.
    double* open_rows = spin[k].rows.data() + static_cast<size_t>(nc) * N;
    mbf_weighted_orthonormalize(open_rows, open_rows, w.data() + nc, s.data(), N, no);
  }
  evaluate(nc, true);
  // Stage E: the open MBF localised, then aligned with the atomic ones.
  for (int32_t k = 0; k < spins; ++k) {
    Spin& x = spin[k];
    MbfMatrix open_rows(x.rows.begin() + static_cast<int64_t>(nc) * N, x.rows.end());
    const MbfMatrix open0(b0.begin() + static_cast<int64_t>(nc) * N, b0.end());
    Vector mx[3];
    // Only the first three multipole matrices are used, whatever the level, each transformed to
    // the current open rows.
    for (int32_t m = 0; m < 3; ++m) mx[m] = over_mbf(open_rows, mfull[m], no, N);
    MbfMatrix u(static_cast<size_t>(no) * no);
    mbf_localize_by_bond_dipoles(u.data(), mx[0].data(), mx[1].data(), mx[2].data(), xyz.data(), atom_open.data(),
                                 atoms, 1, 1e-12);
    // u acts from the left, so each new row is a combination of old open rows and the core rows
    // are not mixed in.
    open_rows = mbf_multiply(u, open_rows, no, no, N);
    // a starts as the overlap between the localised rows and the atomic open rows. The alignment
    // replaces it with the transformation that is applied next.
    MbfMatrix a = mbf_multiply(mbf_multiply(open_rows, sfull, no, N, N), open0, no, N, no, false, true);
    mbf_align_atom_blocks(a.data(), atom_open.data(), atoms);
    open_rows = mbf_multiply(a, open_rows, no, no, N);
    std::copy(open_rows.begin(), open_rows.end(), x.rows.begin() + static_cast<int64_t>(nc) * N);
  }
  // evaluate would also copy the rows, but it runs only after the records are written. Without
  // this line mbf_cb would receive the second spin's rows from before stage E.
  if (single) spin[1].rows = spin[0].rows;
  if (mbf_ca) rec_write(mbf_ca, 0, spin[0].rows.data(), int64_t{O} * N * 8);
  if (mbf_cb) rec_write(mbf_cb, 0, spin[1].rows.data(), int64_t{O} * N * 8);
  // Refreshes hmm and bonds for the final rows; the Fock and bond records below depend on it.
  evaluate(nc, true);
  const int64_t po = int64_t{O} * (O + 1) / 2;
  if (mbf_fa) rec_write(mbf_fa, 0, spin[0].hmm.data(), po * 8);
  if (mbf_fb) rec_write(mbf_fb, 0, spin[1].hmm.data(), po * 8);
  if (mbf_bonds) {
    // A single atom still writes one value, the spare zero element of bonds, so the record is
    // never empty.
    rec_write(mbf_bonds, 0, bonds.data(), std::max<int64_t>(int64_t{atoms} * (atoms - 1) / 2, 1) * 8);
    mbf_print_bond_list(bonds.data(), xyz.data(), mol->atomic_number, atoms);
  }
  // The release needs lmax to know the block shapes, so it comes before lmax is freed. Freeing
  // lmax also ends n, core, open and rest, which share its pool block.
  mbf_release_atom_blocks(blocks.data(), lmax, atoms);
  mem_release(lmax);
  mem_release(mol);
  std::fflush(stdout);
}

// Builds a complete set of N orthonormal orbitals straight from the basis shells, without SCF
// data. The shells are split into core, open and virtual rows in that order; each class is
// orthonormalised, and the last two are then localised and aligned with the shells they came from.
// As above, the master computes and the other processes only receive the counts.
void mbf_build_localized_basis(const char* orbitals, const char* overlap, const char* multipoles,
                               const char* molecule, const char* basis, int32_t* nc_out, int32_t* no_out,
                               int32_t* nv_out) {
  int32_t counts[4] = {0, 0, 0, 0};  // N, Nc, No, Nv
  auto store = [&]() {
    // All three outputs hang on nc_out, so callers pass all of them or none.
    if (nc_out) *nc_out = counts[1], *no_out = counts[2], *nv_out = counts[3];
  };
  if (!run_state.master) {
    msg_transfer(counts, 4, 1, 0, 'b');
    store();
    return;
  }
  const ShellTables st = read_shell_tables(molecule, basis);
  Molecule* mol = st.mol;
  const int32_t atoms = st.atoms, N = st.N;
  int32_t *lmax = st.lmax, **n = st.n, **core = st.core, **open = st.open, **rest = st.rest;
  std::vector<int32_t> atom_open(atoms), atom_rest(atoms);
  const int32_t nc = mbf_count_functions(nullptr, core, lmax, nullptr, atoms);
  const int32_t no = mbf_count_functions(atom_open.data(), open, lmax, nullptr, atoms);
  const int32_t nv = mbf_count_functions(atom_rest.data(), rest, lmax, nullptr, atoms);
  std::printf("\n BF: Nc=%d No=%d Nv=%d\n", nc, no, nv);
  mbf_print_atom_parameters(n, core, open, nullptr, mol->atomic_number, nullptr, nullptr, lmax, atoms);
  counts[0] = N, counts[1] = nc, counts[2] = no, counts[3] = nv;
  // Matches the transfer in the early return above; both sides must send the same four counts.
  msg_transfer(counts, 4, 1, 0, 'b');
  store();
  // The shells as unit rows: core, open, virtual.
  MbfMatrix b(static_cast<size_t>(N) * N + 1, 0.0);
  mbf_select_functions(b.data(), nullptr, n, nullptr, nullptr, core, lmax, nullptr, atoms);
  mbf_select_functions(b.data() + static_cast<size_t>(nc) * N, nullptr, n, core, nullptr, open, lmax, nullptr, atoms);
  // Core and open counts both act as offsets, so the virtual rows start after them. As rest = n -
  // core - open, the three classes fill exactly N rows.
  mbf_select_functions(b.data() + static_cast<size_t>(nc + no) * N, nullptr, n, core, open, rest, lmax, nullptr,
                       atoms);
  b.resize(static_cast<size_t>(N) * N);
  // Keeps the plain shell rows, which the alignment needs after b has been overwritten.
  const MbfMatrix b0 = b;
  const int64_t pn = int64_t{N} * (N + 1) / 2;
  Vector s(pn), m(pn * 3);
  rec_read(overlap, 0, s.data(), pn * 8);
  rec_read(multipoles, 0, m.data(), pn * 3 * 8);
  const MbfMatrix sfull = mbf_unpack(s.data(), N);
  MbfMatrix mfull[3];
  for (int32_t k = 0; k < 3; ++k) mfull[k] = mbf_unpack(m.data() + k * pn, N);
  // Each class orthonormal and removed from the classes after it.
  mbf_orthonormalize_block(b.data(), b.data(), s.data(), nullptr, atoms, N, N, nc);
  double* tail = b.data() + static_cast<size_t>(nc) * N;
  mbf_orthonormalize_block(tail, tail, s.data(), nullptr, atoms, N, N - nc, no);
  tail += static_cast<size_t>(no) * N;
  mbf_orthonormalize_block(tail, tail, s.data(), nullptr, atoms, N, nv, nv);
  // The open and the virtual class localised, then aligned with their shells.
  const std::vector<double> xyz(mol->xyz, mol->xyz + 3 * atoms);
  const int32_t first[2] = {nc, nc + no}, size[2] = {no, nv};
  const int32_t* per_atom[2] = {atom_open.data(), atom_rest.data()};
  for (int32_t c = 0; c < 2; ++c) {
    const int32_t r = size[c];
    // A class can be empty, for example when no shells lie beyond the occupied ones.
    if (r == 0) continue;
    // Each class is transformed on its own copy. Mixing rows within one class cannot spoil its
    // orthogonality to the others.
    MbfMatrix rows(b.begin() + static_cast<int64_t>(first[c]) * N, b.begin() + static_cast<int64_t>(first[c] + r) * N);
    const MbfMatrix shells(b0.begin() + static_cast<int64_t>(first[c]) * N,
                           b0.begin() + static_cast<int64_t>(first[c] + r) * N);
    Vector mx[3];
    for (int32_t k = 0; k < 3; ++k) mx[k] = over_mbf(rows, mfull[k], r, N);
    MbfMatrix u(static_cast<size_t>(r) * r);
    mbf_localize_by_bond_dipoles(u.data(), mx[0].data(), mx[1].data(), mx[2].data(), xyz.data(), per_atom[c], atoms,
                                 1, 1e-12);
    rows = mbf_multiply(u, rows, r, r, N);
    // Overlap of the localised rows with the original shells of the class. The alignment turns it
    // into the r x r transformation applied to the rows.
    MbfMatrix a = mbf_multiply(mbf_multiply(rows, sfull, r, N, N), shells, r, N, r, false, true);
    mbf_align_atom_blocks(a.data(), per_atom[c], atoms);
    rows = mbf_multiply(a, rows, r, r, N);
    std::copy(rows.begin(), rows.end(), b.begin() + static_cast<int64_t>(first[c]) * N);
  }
  // How far the set is from orthonormal (rounding only).
  const MbfMatrix smm = mbf_multiply(mbf_multiply(b, sfull, N, N, N), b, N, N, N, false, true);
  double deviation = 0.0;
  for (int32_t i = 0; i < N; ++i)
    for (int32_t j = 0; j < N; ++j)
      deviation = std::max(deviation, std::fabs(smm[static_cast<size_t>(i) * N + j] - (i == j ? 1.0 : 0.0)));
  std::printf(" BF: N=%d, largest deviation from orthonormality %8.1e\n", N, deviation);
  // The orbitals are written row by row in the order core, open, virtual, so a reader needs Nc and
  // No to find the classes.
  rec_write(orbitals, 0, b.data(), int64_t{N} * N * 8);
  // The count tables live in the block that starts at lmax, so this one call releases them all.
  mem_release(lmax);
  mem_release(mol);
  std::fflush(stdout);
}

}  // namespace kelvane
