// Task DMTYPE.
#include "fitting/dmtype.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "fitting/bond_blocks.h"
#include "fitting/reference_data.h"
#include "fitting/training_set.h"
#include "linalg/print.h"
#include "molecule/elements.h"
#include "molecule/molecule.h"
#include "molecule/output.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Element numbers 0 to 102 index the l and o tables, so an array passed to par_default_dm_tables
// needs this many entries.
constexpr int32_t kElements = 103;

// Element (a, b) of a symmetric matrix stored as its packed lower triangle. The larger index is
// the row, so (1, 2) and (2, 1) both read position 2*3/2 + 1 = 4. The 64-bit indices keep a*(a+1)
// from overflowing for large bases.
double packed_at(const double* d, int64_t a, int64_t b) { return a >= b ? d[a * (a + 1) / 2 + b] : d[b * (b + 1) / 2 + a]; }

}  // namespace

// Fills l with the highest angular momentum of each element's minimal basis and o with its valence
// electron count, both indexed by element number. An l of -1 stands for no functions, since
// (l+1)^2 is then 0.
void par_default_dm_tables(int32_t* l, int32_t* o) {
  // Both ends of a range are inclusive. The ranges of each table must join without gaps, because
  // the callers pass uninitialised arrays.
  struct Range {
    int32_t from, to, value;
  };
  const Range ls[] = {{0, 0, -1},  {1, 2, 0},   {3, 19, 1},  {20, 30, 2}, {31, 37, 1},
                      {38, 48, 2}, {49, 55, 1}, {56, 57, 2}, {58, 70, 3}, {71, 80, 2},
                      {81, 87, 1}, {88, 89, 2}, {90, 102, 3}};
  for (const Range& r : ls)
    for (int32_t z = r.from; z <= r.to; ++z) l[z] = r.value;
  // Valence counts rise by one from element to element within each range.
  const Range os[] = {{0, 0, 0},   {1, 2, 1},   {3, 10, 1},  {11, 18, 1}, {19, 30, 1}, {31, 36, 3},
                      {37, 48, 1}, {49, 54, 3}, {55, 70, 1}, {71, 80, 3}, {81, 86, 3}, {87, 102, 1}};
  // Carbon (6) lies in the range from 3 with value 1 and gets 1 + (6 - 3) = 4; iodine (53) lies in
  // the range from 49 with value 3 and gets 7.
  for (const Range& r : os)
    for (int32_t z = r.from; z <= r.to; ++z) o[z] = r.value + (z - r.from);
  o[0] = 0;
}

// Running sum of (l+1)^2 over the atoms. Offsets takes n + 1 entries, the last being the total, so
// atom a owns the functions offsets[a] up to but excluding offsets[a + 1]; a null pointer asks for
// the total only. With the default l, water given as O, H, H yields 0, 4, 5, 6.
int32_t par_atom_function_offsets(int32_t* offsets, const int32_t* z, const int32_t* l, int32_t n) {
  int32_t total = 0;
  for (int32_t a = 0; a < n; ++a) {
    if (offsets) offsets[a] = total;
    // The sign of an element number is ignored here and in the record builders, so a negative
    // number selects the same table entry as its positive one.
    const int32_t la = l[std::abs(z[a])];
    total += (la + 1) * (la + 1);
  }
  if (offsets) offsets[n] = total;
  return total;
}

// An atom's population is the trace of its diagonal density block. One record is written for each
// atom, in input order, so records needs room for n.
int32_t par_atom_records(DmAtomRecord* records, const double* d, const int32_t* offsets, const int32_t* z,
                         const int32_t* l, int32_t n, int32_t molecule) {
  for (int32_t a = 0; a < n; ++a) {
    double p = 0.0;
    for (int32_t j = offsets[a]; j < offsets[a + 1]; ++j) p += packed_at(d, j, j);
    records[a] = DmAtomRecord{p, molecule, a, std::abs(z[a]), l[std::abs(z[a])]};
    std::printf(" %8.5lf\n", p);
  }
  return n;
}

// Visits each atom pair once and keeps those whose bond index, the sum of squared density elements
// between the two atoms, exceeds the threshold. The indices are printed as a lower triangle
// whether kept or not. Up to n(n-1)/2 records may be written; the return value is the number kept.
int32_t par_bond_records(DmBondRecord* records, const double* d, const double* xyz, const int32_t* offsets,
                         const int32_t* z, const int32_t* l, double threshold, int32_t n, int32_t molecule) {
  int32_t count = 0;
  for (int32_t a = 1; a < n; ++a)
    for (int32_t b = 0; b < a; ++b) {
      double index = 0.0;
      for (int32_t j = offsets[a]; j < offsets[a + 1]; ++j)
        for (int32_t k = offsets[b]; k < offsets[b + 1]; ++k) {
          const double v = packed_at(d, j, k);
          index += v * v;
        }
      std::printf(b == a - 1 ? " %8.5lf\n" : " %8.5lf", index);
      if (index <= threshold) continue;
      const int32_t za = std::abs(z[a]), zb = std::abs(z[b]);
      // The lighter element becomes the first atom, so C-H and H-C pairs fall into one class.
      // Between equal elements the lower atom index comes first, which is an arbitrary choice; the
      // transposed modes in par_task_dmtype make up for it.
      const int32_t first = zb <= za ? b : a, second = first == b ? a : b;
      DmBondRecord& r = records[count++];
      r = DmBondRecord{};
      r.index = index;
      // The vector points from the second atom to the first and becomes the third axis of the bond
      // frame, so blocks of one class share the same orientation.
      for (int x = 0; x < 3; ++x) r.vector[x] = xyz[3 * first + x] - xyz[3 * second + x];
      r.molecule = molecule;
      r.first = first;
      r.second = second;
      r.z1 = std::abs(z[first]);
      r.z2 = std::abs(z[second]);
      r.l1 = l[r.z1];
      r.l2 = l[r.z2];
    }
  return count;
}

// Counts the runs of equal element number, so the records must already be sorted by z. Starts, if
// given, takes one entry more than there are classes and ends with count: z = 1, 1, 6, 8 gives 0,
// 2, 3, 4 and returns 3. No records give 0 classes.
int32_t par_atom_classes(int32_t* starts, const DmAtomRecord* r, int32_t count) {
  int32_t k = 0;
  for (int32_t i = 0; i < count; ++i)
    if (i == 0 || r[i].z != r[i - 1].z) {
      if (starts) starts[k] = i;
      ++k;
    }
  if (starts) starts[k] = count;
  return k;
}

// Works as par_atom_classes does, with a new class wherever z1 or z2 changes; records of the same
// element pair must be adjacent.
int32_t par_bond_classes(int32_t* starts, const DmBondRecord* r, int32_t count) {
  int32_t k = 0;
  for (int32_t i = 0; i < count; ++i)
    if (i == 0 || r[i].z1 != r[i - 1].z1 || r[i].z2 != r[i - 1].z2) {
      if (starts) starts[k] = i;
      ++k;
    }
  if (starts) starts[k] = count;
  return k;
}

// The master reads the input, builds densities and sorted records, and broadcasts them. All nodes
// then share the block comparisons of each bond class, and the master prints the distances and
// their three-dimensional embedding. The msg_transfer and par_embed_distances calls must be
// reached by all nodes in the same order.
void par_task_dmtype() {
  const bool master = run_state.master != 0;
  int32_t l[kElements], o[kElements];
  par_default_dm_tables(l, o);
  int32_t m = 0;
  if (master) {
    std::puts("\n DM Type");
    // With null buffers the call only supplies the count; the second call below fills the arrays
    // sized from it.
    m = par_read_training_set(nullptr, nullptr, nullptr, -1);
    par_print_training_count("\n %4d molecules\n", m);
    // Input may replace table entries from element 1 on, hence l + 1 and o + 1. This happens on
    // the master alone and the tables are not broadcast, so the other nodes must take angular
    // momenta from the bond records and offsets, not from l. Values of l above 3 would exceed the
    // four buffers of block_rotation.
    if (m >= 1 && inp_read_group(stdin, "atoms", {{"l", 1, kElements - 1, l + 1, -1, 3}, {"o", 1, kElements - 1, o + 1, 0, 200}}) != 0)
      run_fatal_stop();
  }
  // The count is shared before it is tested, so that all nodes stop or continue together.
  msg_transfer(&m, 1, 1, 0, 'b');
  if (m < 1) run_fatal_stop();
  std::vector<char> names(static_cast<size_t>(m) * kFitTextWidth, 0), paths(names.size(), 0);
  std::vector<int32_t> counts(m, 0);
  // Filled on the master only; the entries stay null elsewhere.
  std::vector<Molecule*> molecules(m, nullptr);
  int64_t totals[3] = {0, 0, 0};  // atoms, atom pairs, density elements
  if (master) {
    par_read_training_set(names.data(), paths.data(), nullptr, m);
    for (int32_t i = 0; i < m; ++i) {
      const char* name = &names[static_cast<size_t>(i) * kFitTextWidth];
      const char* path = &paths[static_cast<size_t>(i) * kFitTextWidth];
      Molecule* copy = par_read_molecule_group(path);
      molecules[i] = copy;
      const int32_t n = copy->natom;
      // This check has to come before l and o are indexed by element number.
      for (int32_t a = 0; a < n; ++a)
        if (std::abs(copy->atomic_number[a]) >= kElements) {
          std::printf("\n DMTYPE: atom %d of '%s' has the element number %d; the tables end at 102\n", a + 1, name,
                      copy->atomic_number[a]);
          run_fatal_stop();
        }
      counts[i] = n;
      const int32_t nf = par_atom_function_offsets(nullptr, copy->atomic_number, l, n);
      // Valence electrons less the total charge: an ammonium ion has 5 + 4*1 - 1 = 8.
      int32_t ne = -copy->frag_charge[0];
      for (int32_t a = 0; a < n; ++a) ne += o[std::abs(copy->atomic_number[a])];
      totals[0] += n;
      // All atom pairs are counted, which bounds the number of bond records whatever the threshold
      // keeps.
      totals[1] += static_cast<int64_t>(n) * (n - 1) / 2;
      totals[2] += static_cast<int64_t>(nf) * (nf + 1) / 2;
      std::printf(" %-24s %-16s N=%2d Ne=%3d Nf=%3d\n", name, mol_formula_string(copy->atomic_number, n), n, ne, nf);
    }
    std::printf(" %5lld atoms\n %5lld bonds\n", static_cast<long long>(totals[0]), static_cast<long long>(totals[1]));
    std::printf(" ND = %lld\n", static_cast<long long>(totals[2]));
  }
  msg_transfer(totals, 3, 3, 0, 'b');
  // Each molecule has its own offsets from zero with a closing total, hence one extra entry per
  // molecule.
  std::vector<int32_t> offsets(m + totals[0], 0);
  std::vector<double> density(totals[2], 0.0), xyz(3 * totals[0], 0.0);
  if (master) {
    int64_t at_o = 0, at_d = 0, at_x = 0;
    for (int32_t i = 0; i < m; ++i) {
      const char* name = &names[static_cast<size_t>(i) * kFitTextWidth];
      Molecule* mol = molecules[i];
      const int32_t n = mol->natom;
      ReferenceData ref;
      par_read_reference_data(&paths[static_cast<size_t>(i) * kFitTextWidth], &ref, mol, 0.0, 0);
      const int32_t nf = par_atom_function_offsets(&offsets[at_o], mol->atomic_number, l, n);
      int32_t ne = -mol->frag_charge[0];
      for (int32_t a = 0; a < n; ++a) ne += o[std::abs(mol->atomic_number[a])];
      // The density is built from vectors of length nf, so the l table must describe the same
      // basis size as the reference data.
      if (nf != ref.mbf_count) {
        std::printf(" %-24s Nf=%d|%d\n", name, ref.mbf_count, nf);
        run_fatal_stop();
      }
      const int32_t mult = std::max(1, mol->frag_mult[0]);
      // Splits the electrons by spin so that oa - ob = mult - 1: 12 electrons with multiplicity 3
      // give oa = 7 and ob = 5, and 8 with multiplicity 1 give 4 and 4.
      const int32_t oa = (ne + mult - 1) / 2, ob = oa - mult + 1;
      double* d = &density[at_d];
      // Adds factor * v v^T to the packed lower triangle for each of the first count rows,
      // stopping at nf because a set holds no more vectors than that.
      auto add = [&](const double* rows, int32_t count, double factor) {
        for (int32_t k = 0; k < count && k < nf; ++k) {
          const double* v = rows + static_cast<size_t>(k) * nf;
          for (int32_t a = 0; a < nf; ++a)
            for (int32_t b = 0; b <= a; ++b) d[static_cast<int64_t>(a) * (a + 1) / 2 + b] += factor * v[a] * v[b];
        }
      };
      if (nf > 0) {
        // A restricted reference has one set of vectors, each doubly occupied. Otherwise the
        // second spin's set follows the first after nf*nf numbers.
        add(ref.mbf_vectors.data(), oa, ref.restricted ? 2.0 : 1.0);
        if (!ref.restricted) add(ref.mbf_vectors.data() + static_cast<size_t>(nf) * nf, ob, 1.0);
      }
      std::copy(mol->xyz, mol->xyz + 3 * n, &xyz[at_x]);
      std::printf(" %-24s Nf=%3d\n", name, ref.mbf_count);
      at_o += n + 1;
      at_d += static_cast<int64_t>(nf) * (nf + 1) / 2;
      at_x += 3 * n;
    }
  }
  msg_transfer(counts.data(), m, 1, 0, 'b');
  // All nodes hold arrays of equal size, so they agree on which empty transfers to skip.
  if (!offsets.empty()) msg_transfer(offsets.data(), static_cast<int32_t>(offsets.size()), 1, 0, 'b');
  if (!density.empty()) msg_transfer(density.data(), static_cast<int32_t>(density.size()), 2, 0, 'b');
  if (!xyz.empty()) msg_transfer(xyz.data(), static_cast<int32_t>(xyz.size()), 2, 0, 'b');
  // Pointers into the shared arrays, which must therefore not be resized from here on.
  std::vector<const int32_t*> mol_offsets(m);
  std::vector<const double*> mol_density(m), mol_xyz(m);
  {
    int64_t at_o = 0, at_d = 0, at_x = 0;
    for (int32_t i = 0; i < m; ++i) {
      mol_offsets[i] = &offsets[at_o];
      mol_density[i] = density.data() + at_d;
      mol_xyz[i] = xyz.data() + at_x;
      // The closing offset is the function count, which lets nodes without molecule objects find
      // where the next molecule's density begins.
      const int32_t nf = offsets[at_o + counts[i]];
      at_o += counts[i] + 1;
      at_d += static_cast<int64_t>(nf) * (nf + 1) / 2;
      at_x += 3 * counts[i];
    }
  }

  // Atom and bond records.
  std::vector<DmAtomRecord> atoms(totals[0] > 0 ? totals[0] : 1);
  // At least one element is kept so that taking the address of the first is valid when there are
  // no pairs.
  std::vector<DmBondRecord> bonds(totals[1] > 0 ? totals[1] : 1);
  int32_t record_counts[2] = {0, 0};
  auto name_of = [&](int32_t i) { return &names[static_cast<size_t>(i) * kFitTextWidth]; };
  if (master) {
    for (int32_t i = 0; i < m; ++i) {
      const Molecule* mol = molecules[i];
      record_counts[0] += par_atom_records(&atoms[record_counts[0]], mol_density[i], mol_offsets[i], mol->atomic_number,
                                           l, mol->natom, i);
      std::printf(" %-24s %3d\n", name_of(i), mol->natom);
    }
    // Sorting by element first makes the runs that par_atom_classes relies on; within an element
    // the populations ascend.
    std::stable_sort(atoms.begin(), atoms.begin() + record_counts[0], [](const DmAtomRecord& a, const DmAtomRecord& b) {
      return a.z != b.z ? a.z < b.z : a.population < b.population;
    });
    for (int32_t k = 0; k < record_counts[0]; ++k)
      std::printf(" %-24s %2s %2d %9.6lf\n", name_of(atoms[k].molecule), mol_element_symbol(atoms[k].z), atoms[k].atom,
                  atoms[k].population);
    for (int32_t i = 0; i < m; ++i) {
      const Molecule* mol = molecules[i];
      const int32_t made = par_bond_records(&bonds[record_counts[1]], mol_density[i], mol_xyz[i], mol_offsets[i],
                                            mol->atomic_number, l, 0.05, mol->natom, i);
      record_counts[1] += made;
      std::printf(" %-24s %3d\n", name_of(i), made);
    }
    // Both element numbers precede the index in the comparison, so each element pair forms a
    // single run for par_bond_classes.
    std::stable_sort(bonds.begin(), bonds.begin() + record_counts[1], [](const DmBondRecord& a, const DmBondRecord& b) {
      if (a.z2 != b.z2) return a.z2 < b.z2;
      if (a.z1 != b.z1) return a.z1 < b.z1;
      return a.index < b.index;
    });
    for (int32_t k = 0; k < record_counts[1]; ++k)
      std::printf(" %-24s %2s %2s %2d %2d %9.6lf\n", name_of(bonds[k].molecule), mol_element_symbol(bonds[k].z1),
                  mol_element_symbol(bonds[k].z2), bonds[k].first, bonds[k].second, bonds[k].index);
    std::printf(" %5d atoms\n %5d bonds\n", record_counts[0], record_counts[1]);
  }
  msg_transfer(record_counts, 2, 1, 0, 'b');
  // Records travel as raw bytes, so the record types must stay trivially copyable and hold no
  // pointers.
  if (record_counts[0] > 0)
    msg_transfer(atoms.data(), record_counts[0] * static_cast<int32_t>(sizeof(DmAtomRecord)), 0, 0, 'b');
  if (record_counts[1] > 0)
    msg_transfer(bonds.data(), record_counts[1] * static_cast<int32_t>(sizeof(DmBondRecord)), 0, 0, 'b');
  // One pass counts and a second fills. Each node works from the same broadcast records and so
  // gets the same classes.
  const int32_t ka = par_atom_classes(nullptr, atoms.data(), record_counts[0]);
  const int32_t kb = par_bond_classes(nullptr, bonds.data(), record_counts[1]);
  std::vector<int32_t> astarts(ka + 1), bstarts(kb + 1);
  par_atom_classes(astarts.data(), atoms.data(), record_counts[0]);
  par_bond_classes(bstarts.data(), bonds.data(), record_counts[1]);
  if (master) {
    std::printf(" Ka=%d Kb=%d\n", ka, kb);
    vec_print_int_matrix(astarts.data(), 1, -(ka + 1));
    vec_print_int_matrix(bstarts.data(), 1, -(kb + 1));
  }

  // Bond classes: blocks in their bond frames, distances, embedding.
  for (int32_t c = 0; c < kb; ++c) {
    const int32_t first = bstarts[c], count = bstarts[c + 1] - first;
    // Any record can speak for its class, since l1 and l2 were looked up from z1 and z2.
    const DmBondRecord& head = bonds[first];
    const int32_t n1 = (head.l1 + 1) * (head.l1 + 1), n2 = (head.l2 + 1) * (head.l2 + 1), size = n1 * n2;
    // The extra element keeps the distance array non-empty for a class of one bond.
    std::vector<double> blocks(static_cast<size_t>(count) * size), dist(static_cast<size_t>(count) * (count - 1) / 2 + 1, 0.0);
    for (int32_t k = 0; k < count; ++k) {
      const DmBondRecord& b = bonds[first + k];
      double* block = &blocks[static_cast<size_t>(k) * size];
      // Each node prepares all blocks of the class, as its share of the pairs may need any of
      // them. Block k has n2 rows and n1 columns.
      par_extract_atom_pair_block(block, mol_density[b.molecule], mol_offsets[b.molecule], b.first, b.second);
      par_rotate_block_to_bond_frame(block, b.vector, b.l1, b.l2);
    }
    if (master) {
      std::printf("\n q=%3d,%3d L=%d,%d\n", head.z1, head.z2, head.l1, head.l2);
      for (int32_t k = 0; k < count; ++k) {
        const DmBondRecord& b = bonds[first + k];
        std::printf(" %-24s %2d %2d\n", name_of(b.molecule), b.first + 1, b.second + 1);
        vec_print_matrix(&blocks[static_cast<size_t>(k) * size], n1, n2, 0);
      }
    }
    // Transposing exchanges the atoms and needs n1 = n2, so modes 2 and 3 are tried only for equal
    // elements. Unlike elements use the plain and the inverted rotation.
    const int32_t modes = head.z1 == head.z2 ? 4 : 2;
    for (int32_t r = 1; r < count; ++r)
      for (int32_t j = 0; j < r; ++j) {
        // The pair's position in the strictly lower triangle also assigns it to a node: r = 3, j =
        // 1 gives p = 4, which node 1 of 3 computes. Entries of other nodes stay zero, so the sum
        // below assembles the whole triangle.
        const int64_t p = static_cast<int64_t>(r) * (r - 1) / 2 + j;
        if (p % run_state.nodes != run_state.node) continue;
        double best = 0.0;
        for (int32_t mode = 0; mode < modes; ++mode) {
          const double v = par_minimize_block_misfit(&blocks[static_cast<size_t>(j) * size],
                                                     &blocks[static_cast<size_t>(r) * size], mode, head.l1, head.l2);
          // A minimisation that did not converge returns a negative value, which is below any
          // squared distance and so survives this minimum and the sum over nodes until the master
          // tests for it.
          if (mode == 0 || v < best) best = v;
        }
        dist[p] = best;
      }
    const int32_t pairs = count * (count - 1) / 2;
    if (pairs > 0) msg_transfer(dist.data(), pairs, 2, 0, '+');
    int32_t failed = 0;
    if (master) {
      double smallest = 0.0;
      for (int32_t r = 0; r < count; ++r) {
        const DmBondRecord& b = bonds[first + r];
        std::printf(" %-24s %2d %2d :", name_of(b.molecule), b.first + 1, b.second + 1);
        for (int32_t j = 0; j < r; ++j) {
          const double v = dist[static_cast<size_t>(r) * (r - 1) / 2 + j];
          smallest = std::min(smallest, v);
          std::printf(" %9.6lf", v);
        }
        std::printf("\n");
      }
      if (smallest < 0.0) {
        std::puts(" error!");
        failed = 1;
      }
    }
    // Only the master has looked for negative distances; the broadcast makes all nodes stop
    // together.
    msg_transfer(&failed, 1, 1, 0, 'b');
    if (failed) run_fatal_stop();
    std::vector<double> x(static_cast<size_t>(count) * 3, 0.0);
    // Called on all nodes because the diagonalisation inside is; x is filled on the master only.
    par_embed_distances(x.data(), dist.data(), count, 3);
    if (master) {
      for (int32_t r = 1; r < count; ++r) {
        std::printf("\n");
        for (int32_t j = 0; j < r; ++j) {
          double e = 0.0;
          // The printed difference is the squared distance less that of the embedded points,
          // showing how much three dimensions fail to reproduce.
          for (int a = 0; a < 3; ++a) e += (x[3 * r + a] - x[3 * j + a]) * (x[3 * r + a] - x[3 * j + a]);
          std::printf(" %9.6lf", dist[static_cast<size_t>(r) * (r - 1) / 2 + j] - e);
        }
      }
      std::printf("\n");
      std::puts("$molecule\n cart");
      for (int32_t k = 0; k < count; ++k) {
        const DmBondRecord& b = bonds[first + k];
        // Coordinates are enlarged a hundredfold, so 0.0123 prints as 1.23, and each point is
        // labelled with its molecule and atom numbers counted from 1.
        std::printf("2 %12.8lf %12.8lf %12.8lf type=%s_%d_%d\n", 100 * x[3 * k], 100 * x[3 * k + 1], 100 * x[3 * k + 2],
                    name_of(b.molecule), b.first + 1, b.second + 1);
      }
      std::puts("$end");
    }
  }
  // On the other nodes the pointers are null, for which free does nothing.
  for (int32_t i = m - 1; i >= 0; --i) std::free(molecules[i]);
}

}  // namespace kelvane
