// Atomic-calculations driver and the storage of the atomic solutions.
#include "scf/atomic_calc.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "xc/functional.h"
#include "input/atoms.h"
#include "molecule/basis_record.h"
#include "molecule/ecp.h"
#include "molecule/elements.h"
#include "molecule/molecule.h"
#include "molecule/output.h"
#include "runtime/runtime.h"
#include "scf/atom_scf.h"
#include "scf/radial_integrals.h"

namespace kelvane {

namespace {

// One more than the highest l that the per-l pointer tables can hold, so l runs from 0 to 9. The
// four-component path has 2 lmax + 1 spinor blocks, at most 19, which fit its tables of 2 kMaxL =
// 20 pointers.
constexpr int32_t kMaxL = 10;
constexpr const char* kTimer = "atomic calculations";

int32_t read_int(const char* name) {
  int32_t v = 0;
  rec_read(name, 0, &v, 4);
  return v;
}

inline int32_t min_int(int32_t a, int32_t b) { return a < b ? a : b; }

// Per-l working storage of one atom: orbitals, energies, alpha and beta
// electrons per radial orbital.
struct AtomArrays {
  // Owner of the whole storage: the tables below point into this one allocation, so releasing data
  // frees them all together.
  double* data = nullptr;
  double* C[kMaxL] = {};
  double* e[kMaxL] = {};
  double* alpha[kMaxL] = {};
  double* beta[kMaxL] = {};
};

// One pass sums the sizes and a second with the same shell counts hands out the pieces, so both
// loops must change together. Three s shells and one p shell need (9 + 9) + (1 + 3) = 22 doubles.
// The zeroing matters: shells that receive no electrons later keep alpha = beta = 0.
void take_arrays(AtomArrays* w, const AtomBasis* a) {
  int64_t total = 0;
  for (int32_t l = 0; l <= a->lmax; ++l) {
    const int64_t n = atom_shells_of_l(a, l);
    total += n * n + 3 * n;
  }
  // The extra element keeps the request above zero even for a block without shells.
  w->data = mem_take<double>(total + 1);
  std::memset(w->data, 0, sizeof(double) * static_cast<size_t>(total + 1));
  double* p = w->data;
  for (int32_t l = 0; l <= a->lmax; ++l) {
    const int64_t n = atom_shells_of_l(a, l);
    w->C[l] = p;
    p += n * n;
    w->e[l] = p;
    p += n;
    w->alpha[l] = p;
    p += n;
    w->beta[l] = p;
    p += n;
  }
}

// Selection sort of rows first .. last-1 by ascending energy, rows,
// energies and occupations moving together.
void sort_rows(double* rows, double* e, double* occ, int32_t first, int32_t last, int32_t nf) {
  for (int32_t i = first; i < last; ++i) {
    int32_t m = i;
    // The strict comparison picks the first of equal energies, but the swaps can still reorder
    // equal rows. Callers that need a definite order must make the energies differ, as the stored
    // solutions do with their small shift per component.
    for (int32_t k = i + 1; k < last; ++k)
      if (e[k] < e[m]) m = k;
    if (m == i) continue;
    std::swap(e[i], e[m]);
    std::swap(occ[i], occ[m]);
    for (int32_t j = 0; j < nf; ++j) std::swap(rows[int64_t{i} * nf + j], rows[int64_t{m} * nf + j]);
  }
}

// Minimal shells stop at the first l without any (at most l = 3): the
// highest l that has them.
int32_t minimal_top(const int32_t* entry) {
  // Stays -1 when there is no minimal s shell. Counts 2, 1, 0, 1 give 1: the empty d slot ends the
  // search and the f entry behind it is ignored.
  int32_t top = -1;
  for (int32_t l = 0; l <= 3 && entry[kAtomMinimalShells + l] > 0; ++l) top = l;
  return top;
}

// The minimal and core shells of l: none above top, no more minimal shells
// than the n radial functions of l, no more core shells than minimal ones.
void clip_counts(int32_t* minimal, int32_t* core, const int32_t* entry, int32_t l, int32_t top, int32_t n) {
  // Comparing l with top before indexing also keeps the read inside the four slots of l = 0 .. 3,
  // since top never exceeds 3 while l can.
  const int32_t no = l <= top ? entry[kAtomMinimalShells + l] : 0;
  const int32_t co = l <= top ? entry[kAtomCoreShells + l] : 0;
  *minimal = min_int(no < 0 ? 0 : no, n);
  *core = min_int(co < 0 ? 0 : co, *minimal);
}

}  // namespace

// Expands radial orbitals into one row per component. The counts over all l come first, because nc
// and nm fix where each group of rows starts; then the rows are filled l by l, and last each group
// is sorted by energy.
void atom_store_solution(AtomBasis* a, double* const* C, double* const* e, const double* const* alpha,
                         const double* const* beta, const int32_t* entry) {
  const int32_t L = a->lmax;
  int32_t* minimal = atom_solution_minimal_shells(a);
  int32_t* core = atom_solution_core_shells(a);
  int32_t* electrons = atom_solution_electrons(a);
  const int32_t top = minimal_top(entry);
  int32_t nm = 0, nc = 0;
  for (int32_t l = 0; l <= L; ++l) {
    const int32_t n = atom_shells_of_l(a, l);
    clip_counts(&minimal[l], &core[l], entry, l, top, n);
    const int32_t no = minimal[l], co = core[l];
    electrons[l] = l < kAtomSlotsPerKind ? entry[kAtomOccupation + l] : 0;
    // Each radial shell stands for 2l + 1 functions. Two minimal s shells, one of them core, and
    // one minimal p shell give nm = 2 + 3 = 5 and nc = 1.
    nm += (2 * l + 1) * no;
    nc += (2 * l + 1) * co;
  }
  // Rows: core orbitals, the other minimal orbitals, the rest.
  const int32_t nf = a->nfunc;
  double* rows = a->atomic_matrix;
  double* energy = a->atomic_vector1;
  double* occupation = a->atomic_vector2;
  std::memset(rows, 0, sizeof(double) * static_cast<size_t>(int64_t{nf} * nf));
  // Next free row of each group. With nc = 1 and nm = 5 the core fills row 0, the other minimal
  // orbitals rows 1 to 4, and the rest starts at row 5; a group ends exactly where the next begins
  // because the counts were formed from the same clipped numbers.
  int32_t next[3] = {0, nc, nm};
  for (int32_t l = 0; l <= L; ++l) {
    const int32_t n = atom_shells_of_l(a, l);
    // The first shell is looked up only when l has shells; otherwise the loops below don't run and
    // the 0 is never used.
    const int32_t first = n > 0 ? a->first_shell_of_l[l] : 0;
    for (int32_t k = 0; k < n; ++k) {
      const int32_t group = k < core[l] ? 0 : (k < minimal[l] ? 1 : 2);
      const double ek = e[l][k];
      for (int32_t m = 0; m <= 2 * l; ++m) {
        const int32_t row = next[group]++;
        double* r = rows + int64_t{row} * nf;
        // Component m of an orbital mixes component m of the shells of its own l, all with the
        // same radial coefficients. Every other element of the row stays at the zero set above.
        for (int32_t s = 0; s < n; ++s) r[a->shell_offset[first + s] + m] = C[l][int64_t{k} * n + s];
        // Raises component m by m times 1e-13 of |ek|, so that the sort sees a definite order
        // within a degenerate shell. For ek = -0.5 the steps are 5e-14; taking the absolute value
        // keeps the shift upward for negative energies too.
        energy[row] = ek + std::fabs(ek) * 1e-13 * m;
        // Electrons are averaged over the components: a p shell with 3 alpha and 1 beta electrons
        // gives 4/3 in each of its three rows.
        occupation[row] = (alpha[l][k] + beta[l][k]) / (2 * l + 1);
      }
    }
  }
  // Three separate sorts, not one over all rows: a minimal orbital lying above one of the rest
  // must still stay within rows 0 .. nm-1, which readers of nm and nc rely on.
  sort_rows(rows, energy, occupation, 0, nc, nf);
  sort_rows(rows, energy, occupation, nc, nm, nf);
  sort_rows(rows, energy, occupation, nm, nf, nf);
  a->atomic_word7 = nm;
  a->atomic_word8 = nc;
  a->atomic_word9 = entry[kAtomValenceTop];
}

// Same plan as atom_store_solution, but over spinor blocks: two blocks share each l above 0 and
// use the same minimal and core counts, so both j partners of a radial shell land in the same
// group.
void atom_store_solution_four(AtomBasis* a, double* const* C, double* const* e, const double* const* occupation,
                              const int32_t* entry) {
  const int32_t L = a->lmax;
  int32_t* minimal = atom_solution_minimal_shells(a);
  int32_t* core = atom_solution_core_shells(a);
  int32_t* electrons = atom_solution_electrons(a);
  const int32_t top = minimal_top(entry);
  int32_t nm = 0, nc = 0;
  for (int32_t l = 0; l <= L; ++l) {
    const int32_t n = atom_shells_of_l(a, l);
    clip_counts(&minimal[l], &core[l], entry, l, top, n);
    electrons[l] = l < kAtomSlotsPerKind ? entry[kAtomOccupation + l] : 0;
    nm += (2 * l + 1) * minimal[l];
    nc += (2 * l + 1) * core[l];
  }
  // Rows of 2 nf spinor coefficients (real: every atomic spinor is one
  // coupled spinor function per shell): core spinors, the other minimal
  // spinors, the rest.
  const int32_t nf = 2 * a->nfunc;
  double* rows = a->atomic_matrix;
  double* energy = a->atomic_vector1;
  double* occ = a->atomic_vector2;
  // Here nf is already doubled, so this clears 4 nfunc^2 doubles; the block's matrix must have
  // that room, and its two vectors 2 nfunc elements each.
  std::memset(rows, 0, sizeof(double) * static_cast<size_t>(int64_t{nf} * nf));
  // nm and nc count functions, hence the factor 2 to get spinor rows.
  int32_t next[3] = {0, 2 * nc, 2 * nm};
  // Block 0 is s; for l > 0, block 2l - 1 holds j = l - 1/2 and block 2l holds j = l + 1/2. For d
  // shells, block 3 fills 4 spinors at offset 0 and block 4 fills 6 at offset 4, together the 10
  // spinors of the shell.
  for (int32_t b = 0; b <= 2 * L; ++b) {
    const int32_t l = (b + 1) / 2, n = atom_shells_of_l(a, l);
    const int32_t first = n > 0 ? a->first_shell_of_l[l] : 0;
    // spinors of j = l - 1/2 at rows 0 .. 2l - 1 of a shell, j = l + 1/2 behind
    const int32_t offset = b == 2 * l ? 2 * l : 0, count = b == 2 * l ? 2 * l + 2 : 2 * l;
    for (int32_t k = 0; k < n; ++k) {
      const int32_t group = k < core[l] ? 0 : (k < minimal[l] ? 1 : 2);
      const double ek = e[b][k];
      for (int32_t m = 0; m < count; ++m) {
        const int32_t row = next[group]++;
        double* r = rows + int64_t{row} * nf;
        // The shell offset counts functions and is doubled to reach its spinor functions; offset +
        // m then selects the spinor within the shell.
        for (int32_t s = 0; s < n; ++s) r[2 * a->shell_offset[first + s] + offset + m] = C[b][int64_t{k} * n + s];
        energy[row] = ek + std::fabs(ek) * 1e-13 * m;
        // Already electrons per spinor, so it isn't divided by the number of components as in the
        // non-relativistic store.
        occ[row] = occupation[b][k];
      }
    }
  }
  sort_rows(rows, energy, occ, 0, 2 * nc, nf);
  sort_rows(rows, energy, occ, 2 * nc, 2 * nm, nf);
  sort_rows(rows, energy, occ, 2 * nm, nf, nf);
  a->atomic_word7 = nm;
  a->atomic_word8 = nc;
  a->atomic_word9 = entry[kAtomValenceTop];
}

namespace {

// One atom in four-component form: model-potential spinors per spinor block,
// the fitted density, the store; no SCF iterations. The electrons of radial
// shell k of l (filled as in the non-relativistic atom) are spread evenly
// over its 2(2l + 1) spinors.
void solve_atom_four(AtomBasis* a, const AtomBasis* fit, const int32_t* entry, double* fitted, double speed_of_light,
                     double zeta, int32_t z) {
  // Must precede the block loops, which index the fixed-size pointer tables by b.
  if (a->lmax >= kMaxL) {
    std::printf("\n atomic spinors: angular momentum %d is beyond l = %d\n", a->lmax, kMaxL - 1);
    run_fatal_stop();
  }
  const int32_t blocks = 2 * a->lmax + 1;
  int64_t total = 0;
  for (int32_t b = 0; b < blocks; ++b) {
    const int64_t n = atom_radial_spinor_block_shells(a, b);
    total += n * n + 2 * n;
  }
  double* data = mem_take<double>(total + 1);
  std::memset(data, 0, sizeof(double) * static_cast<size_t>(total + 1));
  double *C[2 * kMaxL] = {}, *e[2 * kMaxL] = {}, *occ[2 * kMaxL] = {};
  double* p = data;
  for (int32_t b = 0; b < blocks; ++b) {
    const int32_t l = (b + 1) / 2, n = atom_radial_spinor_block_shells(a, b);
    C[b] = p;
    e[b] = p + int64_t{n} * n;
    occ[b] = e[b] + n;
    p = occ[b] + n;
    // Both blocks of one l start from the full electron count, because the fraction below is taken
    // over the spinors of the two together. Five p electrons give 5/6 per spinor; 2 spinors in
    // block 1 and 4 in block 2 then add up to 5 again.
    int32_t left = l < kAtomSlotsPerKind ? entry[kAtomOccupation + l] : 0;
    for (int32_t k = 0; k < n; ++k) {
      const int32_t here = min_int(left, 2 * (2 * l + 1));
      left -= here;
      occ[b][k] = here / (2.0 * (2 * l + 1));
    }
  }
  // The orbitals must exist before the density fit, which takes C and the occupations as input;
  // the store comes last, while data still holds them.
  atom_model_orbitals_four(C, e, a, zeta, speed_of_light, z);
  if (fit) atom_fit_density_four(C, occ, fitted, a, fit);
  atom_store_solution_four(a, C, e, occ, entry);
  mem_release(data);
}

}  // namespace

// Model-potential orbitals come first, then the density fitted from them, then an SCF run unless
// the entry turns it off, and last the store. With four >= 2 the spinor routine takes over and no
// SCF follows.
void atom_solve_atom(AtomBasis* a, const AtomBasis* fit, const AtomPotential* potential, const int32_t* entry,
                     double* fitted, double speed_of_light, double zeta, int32_t z, FunctionalDescriptor* functional,
                     int32_t fitxc, int32_t four) {
  // Z = 0 leaves the block and the fitted coefficients as they were; the caller sets the counts
  // for such centres.
  if (z < 1) return;
  AtomArrays w;
  take_arrays(&w, a);
  // Electrons of l spread high-spin over the radial shells of l in order.
  for (int32_t l = 0; l <= a->lmax && l < kAtomSlotsPerKind; ++l) {
    int32_t left = entry[kAtomOccupation + l];
    for (int32_t k = 0; k < atom_shells_of_l(a, l); ++k) {
      // Alpha fills up to 2l + 1 before beta gets any. Eight p electrons give 3 and 3 in the first
      // radial shell, then 2 and 0 in the second.
      const int32_t up = min_int(left, 2 * l + 1);
      left -= up;
      const int32_t down = min_int(left, 2 * l + 1);
      left -= down;
      w.alpha[l][k] = up;
      w.beta[l][k] = down;
    }
  }
  // Atoms are solved with density-functional exchange, never exact exchange.
  functional->exchange_scale = 1.0;
  // These cases replace the whole choice by exchange kind 3 without correlation; other descriptors
  // keep their kinds and get just the scale of 1 set above.
  if (functional->exchange_kind == 0 || functional->functional_type == 2 || functional->vgga_flag != 0) {
    functional->exchange_kind = 3;
    functional->correlation_kind = 0;
    functional->functional_type = 1;
    functional->p[0] = 0.0;
    functional->p[1] = 0.0;
  }
  // The spinor routine builds its own arrays and occupations, so the non-relativistic storage is
  // released before it starts.
  if (four >= 2) {
    mem_release(w.data);
    solve_atom_four(a, fit, entry, fitted, speed_of_light, zeta, z);
    return;
  }
  atom_model_orbitals(w.C, w.e, a, potential, zeta, speed_of_light, z, four);
  if (fit) {
    double* occ[kMaxL] = {};
    double* per_function = mem_take<double>(a->nshell + 1);
    // The index runs on across all l, so each occ[l] is a slice of one array with an element per
    // radial shell. The values are per component, the same measure that the store writes.
    for (int32_t l = 0, at = 0; l <= a->lmax; ++l) {
      occ[l] = per_function + at;
      for (int32_t k = 0; k < atom_shells_of_l(a, l); ++k, ++at)
        occ[l][k] = (w.alpha[l][k] + w.beta[l][k]) / (2 * l + 1);
    }
    atom_fit_density(w.C, occ, fitted, a, fit, four);
    mem_release(per_function);
  }
  // A non-zero word keeps the model-potential orbitals and their fitted density as the final
  // solution.
  if (entry[kAtomDiagonalize] == 0)
    atom_atomic_scf(z, zeta, four, potential, functional, a, fit, w.alpha, w.beta, w.C, w.e, fitted,
                    speed_of_light, 1, fitxc);
  atom_store_solution(a, w.C, w.e, w.alpha, w.beta, entry);
  mem_release(w.data);
}

// Every node passes through the timer calls, while reading, solving and writing happen on the
// master alone.
void atom_run_atomic_calculations(int32_t print) {
  tim_section(kTimer, '0');
  tim_section(kTimer, '-');
  if (run_state.master) {
    Molecule* mol = mol_read(0, "Molecule");
    const int32_t natom = mol->natom;
    const int32_t four = read_int("four");
    const int32_t necp = read_int("Necp");
    const int32_t fit_flag = read_int("fit");
    const int32_t fitxc = read_int("fitxc");
    FunctionalDescriptor functional;
    rec_read("functional", 0, &functional, sizeof functional);
    AtomPotential* ecp = nullptr;
    if (necp != 0) {
      ecp = mem_take<AtomPotential>(natom);
      rec_read("ECP", 0, ecp, static_cast<int64_t>(sizeof(AtomPotential)) * natom);
    }
    int32_t* atoms = mem_take<int32_t>(int64_t{kAtomEntryWords} * natom);
    rec_read("Atoms", 0, atoms, int64_t{4 * kAtomEntryWords} * natom);
    Basis* basis = bas_read(0, "Basis", mol);
    Basis* fit = nullptr;
    double* fitted = nullptr;
    int64_t nfit = 0;
    if (fit_flag != 0) {
      fit = bas_read(0, "Basis2", mol);
      nfit = fit->nfunc;
      fitted = mem_take<double>(nfit + 1);
      // The atoms fill just their s fitting coefficients, so the zeros set here are the final
      // values of the other fitting functions.
      std::memset(fitted, 0, sizeof(double) * static_cast<size_t>(nfit + 1));
    }
    basis->atomic_sum7 = basis->atomic_sum8 = basis->atomic_sum9 = 0;
    basis->atom_word7_offset[0] = 0;
    for (int32_t i = 0; i < natom; ++i) {
      AtomBasis* a = basis->blocks[i];
      const int32_t z = std::abs(mol->atomic_number[i]);
      // A fresh copy per atom, because atom_solve_atom overwrites fields of the descriptor it
      // gets.
      FunctionalDescriptor copy = functional;
      double* slice = fit ? fitted + fit->atom_function_offset[i] : nullptr;
      atom_solve_atom(a, fit ? fit->blocks[i] : nullptr, ecp ? ecp + i : nullptr, atoms + int64_t{kAtomEntryWords} * i,
                      slice, basis->speed_of_light, mol->nucleus_exponent[i], z, &copy, fitxc, four);
      if (mol->atomic_number[i] <= 0) {
        // ghost (and dummy) atoms: a solution of |Z| without minimal or core
        // orbitals, and no electrons in the starting density
        a->atomic_word7 = a->atomic_word8 = 0;
        // Makes lv1 below 0, so the atom adds nothing to atomic_sum9.
        a->atomic_word9 = -1;
        // per-l counts that agree with nm = nc = 0, so that the function
        // lists by shell class match the head sums, and no electrons
        for (int32_t l = 0; l <= a->lmax; ++l)
          atom_solution_minimal_shells(a)[l] = atom_solution_core_shells(a)[l] = atom_solution_electrons(a)[l] = 0;
        // Clearing the s coefficients is enough, as the rest of the slice was never filled.
        if (slice) std::memset(slice, 0, sizeof(double) * static_cast<size_t>(atom_shells_of_l(fit->blocks[i], 0)));
      }
      // (lv + 1)^2 is the number of components for l = 0 .. lv: lv = 2 gives 1 + 3 + 5 = 9.
      const int32_t lv1 = a->atomic_word9 + 1;
      basis->atomic_sum7 += a->atomic_word7;
      basis->atomic_sum8 += a->atomic_word8;
      basis->atomic_sum9 += lv1 * lv1;
      // Has to follow the reset for ghost atoms, or their orbitals would be counted. Atoms with nm
      // = 5, 1, 1 give offsets 0, 5, 6, 7, the last being the total.
      basis->atom_word7_offset[i + 1] = basis->atom_word7_offset[i] + a->atomic_word7;
    }
    bas_write("Basis", basis);
    if (fit) {
      rec_write("atomic_d", 0, fitted, 8 * nfit);
      // Halved in place after the total density is written; alpha and beta start equal, whatever
      // high-spin filling the atoms were solved with.
      for (int64_t k = 0; k < nfit; ++k) fitted[k] *= 0.5;
      rec_write("da", 0, fitted, 8 * nfit);
      rec_write("db", 0, fitted, 8 * nfit);
    }
    if (print) {
      std::printf(" atomic solutions:\n");
      for (int32_t i = 0; i < natom; ++i) {
        const AtomBasis* a = basis->blocks[i];
        std::printf(" %4d %2s\n", i + 1, mol_element_symbol(std::abs(mol->atomic_number[i])));
        out_print_matrix_columns(a->atomic_matrix, a->atomic_vector1, a->nfunc, a->nfunc);
      }
    }
    mem_release(mol);
  }
  tim_section(kTimer, '+');
  tim_section(kTimer, 'r');
}

}  // namespace kelvane
