// The one-pass NDDO theories: matrix assembly over the nodes by atom rows,
// the two-set orthonormal basis, the transformed one-electron matrix and the
// driver on the job records.
#include "nddo/nddo_theory.h"

#include <cstdio>
#include <cstring>

#include "linalg/eigen.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "molecule/molecule.h"
#include "nddo/axial_blocks.h"
#include "nddo/cluster_algebra.h"
#include "nddo/nddo_data.h"
#include "nddo/orthonormal_basis.h"
#include "nddo/pair_function_blocks.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

inline int64_t tri(int64_t n) { return n * (n + 1) / 2; }
inline int64_t at(int64_t p, int64_t q) { return p >= q ? tri(p) + q : tri(q) + p; }
inline int32_t size_of(int32_t L) { return L < 0 ? 0 : (L + 1) * (L + 1); }

// Pair lists (order of the pair block of the data set).
enum : int32_t { kSoo = 0, kSvo, kSov, kSvv, kFoo, kFvo, kFov, kFvv, kFooii, kFvoii, kFvvii, kFoojj };
// Triple areas.
enum : int32_t { kToo = 0, kTvo, kTov, kTvv };

constexpr int32_t kMaxBlock = 16 * 16;

// Sizes and offsets of both sets, the rows and columns of a block kind.
struct KindLayout {
  const NddoData* data;
  const int32_t* Z;
  int32_t natom, kind, no = 0, nv = 0;
  int32_t* ofs;  // o offsets (natom + 1), then v offsets (natom + 1)
  // Scratch of the three-centre sums: the third atoms and their areas.
  const double** third;
  const NddoFunction3** areas;

  KindLayout(const NddoData* d, const int32_t* z, int32_t n, int32_t k) : data(d), Z(z), natom(n), kind(k) {
    // One block: the offsets, then the two pointer lists.
    const int64_t ints = 2 * static_cast<int64_t>(n) + 2, words = (ints + 1) / 2;
    int64_t* block = mem_take<int64_t>(words + 2 * static_cast<int64_t>(n));
    ofs = reinterpret_cast<int32_t*>(block);
    third = reinterpret_cast<const double**>(block + words);
    areas = reinterpret_cast<const NddoFunction3**>(block + words + n);
    ofs[0] = ofs[n + 1] = 0;
    for (int32_t a = 0; a < n; ++a) {
      const NddoSpecies& s = species(a);
      ofs[a + 1] = ofs[a] + size_of(s.Lo);
      ofs[n + 2 + a] = ofs[n + 1 + a] + size_of(s.Lv);
    }
    no = ofs[n];
    nv = ofs[2 * n + 1];
  }
  ~KindLayout() { mem_release(ofs); }
  KindLayout(const KindLayout&) = delete;
  KindLayout& operator=(const KindLayout&) = delete;

  int32_t slot(int32_t a) const { return data->species_index[Z[a]]; }
  const NddoSpecies& species(int32_t a) const { return data->species[slot(a)]; }
  bool rows_v() const { return kind == 2; }
  bool cols_v() const { return kind != 0; }
  int32_t L(int32_t a, bool v) const { return v ? species(a).Lv : species(a).Lo; }
  int32_t offset(int32_t a, bool v) const { return v ? ofs[natom + 1 + a] : ofs[a]; }
  bool packed() const { return kind != 1; }
  int64_t size() const { return kind == 0 ? tri(no) : kind == 1 ? int64_t{no} * nv : tri(nv); }
  // Element (row p, column q) of the block in its storage.
  int64_t index(int64_t p, int64_t q) const { return packed() ? at(p, q) : p * nv + q; }
};

// The two atoms of a pair in the order of the tables: the smaller atomic
// number first; with equal numbers the column atom j.
inline int32_t first_of_pair(const int32_t* Z, int32_t i, int32_t j) { return Z[i] < Z[j] ? i : j; }

const NddoFunction2* pair_list(const NddoData* data, int32_t sa, int32_t sb, int32_t list) {
  return data->pair[nddo_pair_index(sa, sb)].functions + nddo_pair_list_start(list);
}

// Set of the first atom of the pair (true: v) for a block of the kind whose
// first atom is the column atom (or not).
inline bool first_set_v(int32_t kind, bool column_first) { return kind == 2 || (kind == 1 && column_first); }

// Common frame: for every owned row atom i and its column atoms j the block
// (rows of i in the row set, columns of j in the column set) from fill(),
// placed into this node's buffer; then the sum onto the master.
template <class Fill>
void assemble(double* matrix, const KindLayout& lay, const int32_t* owner, Fill&& fill) {
  const int64_t size = lay.size();
  double* buffer = run_state.master ? matrix : (size > 0 ? mem_take<double>(size) : nullptr);
  if (size > 0) vec_fill(buffer, 0.0, size);
  double block[kMaxBlock];
  for (int32_t i = 0; i < lay.natom; ++i) {
    if (owner[i] != run_state.node) continue;
    const int32_t rows = size_of(lay.L(i, lay.rows_v()));
    if (rows == 0) continue;
    const int32_t r0 = lay.offset(i, lay.rows_v());
    const int32_t last = lay.kind == 1 ? lay.natom - 1 : i;
    for (int32_t j = 0; j <= last; ++j) {
      const int32_t cols = size_of(lay.L(j, lay.cols_v()));
      if (cols == 0) continue;
      const int32_t c0 = lay.offset(j, lay.cols_v());
      fill(block, i, j, rows, cols);
      for (int32_t a = 0; a < rows; ++a)
        for (int32_t b = 0; b < cols; ++b) buffer[lay.index(r0 + a, c0 + b)] = block[a * cols + b];
    }
  }
  if (run_state.nodes > 1 && size > 0) msg_transfer(buffer, static_cast<int32_t>(size), 2, 0, '+');
  if (!run_state.master && buffer != nullptr) mem_release(buffer);
}

// out (rows x cols) = in^T (cols x rows).
void transpose_into(double* out, const double* in, int32_t rows, int32_t cols) {
  for (int32_t a = 0; a < rows; ++a)
    for (int32_t b = 0; b < cols; ++b) out[a * cols + b] = in[b * rows + a];
}

// A pair block between different atoms i (rows) and j (columns) from the
// two-centre list of the kind (overlap lists from kSoo, one-electron lists
// from kFoo) plus, for the one-electron matrix, the three-centre terms of
// every third atom.
void two_atom_block(double* block, const KindLayout& lay, const double* xyz, int32_t i, int32_t j, int32_t rows,
                    int32_t cols, int32_t first_list, bool third_atoms) {
  const int32_t f = first_of_pair(lay.Z, i, j), g = f == i ? j : i;
  const bool column_first = f == j;
  const bool fv = first_set_v(lay.kind, column_first);
  const bool gv = lay.kind == 2 || (lay.kind == 1 && !column_first);
  const int32_t Lf = lay.L(f, fv), Lg = lay.L(g, gv);
  const int32_t shift = lay.kind == 0 ? 0 : lay.kind == 2 ? 3 : column_first ? 1 : 2;
  // The evaluator gives g's functions as rows and f's as columns.
  double sum[kMaxBlock], part[kMaxBlock];
  nddo_two_centre_function_block(sum, xyz + 3 * f, xyz + 3 * g, pair_list(lay.data, lay.slot(f), lay.slot(g),
                                 first_list + shift), Lf, Lg, 1, 0);
  const int32_t n = rows * cols;
  if (third_atoms && lay.natom > 2) {
    const int32_t area = lay.kind == 0 ? kToo : lay.kind == 2 ? kTvv : column_first ? kTvo : kTov;
    int32_t count = 0;
    for (int32_t k = 0; k < lay.natom; ++k) {
      if (k == i || k == j) continue;
      const NddoTriple& t = lay.data->triple[nddo_triple_index(lay.data, lay.slot(f), lay.slot(g), lay.slot(k))];
      lay.third[count] = xyz + 3 * k;
      lay.areas[count++] = t.list[area];
    }
    nddo_three_centre_function_sum(part, xyz + 3 * f, xyz + 3 * g, lay.third, lay.areas, count, Lf, Lg);
    vec_axpy(sum, part, 1.0, n);
  }
  if (column_first)
    vec_copy(block, sum, n);
  else
    transpose_into(block, sum, rows, cols);
}

// "Nr=" counts: o and v offsets from the species fields.
void set_offsets(int32_t* oofs, int32_t* vofs, const int32_t* Z, const NddoData* data, int32_t natom) {
  oofs[0] = vofs[0] = 0;
  for (int32_t a = 0; a < natom; ++a) {
    const NddoSpecies& s = data->species[data->species_index[Z[a]]];
    oofs[a + 1] = oofs[a] + s.no;
    vofs[a + 1] = vofs[a] + s.nv;
  }
}

// The whole packed matrix over o then v functions from its three blocks.
void join_blocks(double* M, const double* oo, const double* vo, const double* vv, int32_t no, int32_t nv) {
  vec_copy(M, oo, tri(no));
  for (int32_t v = 0; v < nv; ++v) {
    double* row = M + tri(no + v);
    for (int32_t o = 0; o < no; ++o) row[o] = vo[static_cast<int64_t>(o) * nv + v];
    for (int32_t w = 0; w <= v; ++w) row[no + w] = vv[tri(v) + w];
  }
}

// A stage timed as its own section: reset, run, report.
template <class Stage>
void timed_section(const char* label, Stage&& stage) {
  tim_section(label, '0');
  tim_section(label, '-');
  stage();
  tim_section(label, '+');
  tim_section(label, 'r');
}

}  // namespace

void nddo_assemble_overlap_matrix(double* matrix, const double* xyz, const int32_t* atomic_numbers,
                                  const NddoData* data, const int32_t* owner, int32_t natom, int32_t kind) {
  const KindLayout lay(data, atomic_numbers, natom, kind);
  assemble(matrix, lay, owner, [&](double* block, int32_t i, int32_t j, int32_t rows, int32_t cols) {
    if (i == j) {
      // The functions of one set of an atom are orthonormal; its o and v
      // functions are orthogonal.
      vec_fill(block, 0.0, static_cast<int64_t>(rows) * cols);
      if (kind != 1) vec_shift_diagonal(block, 1.0, rows, 1);
      return;
    }
    two_atom_block(block, lay, xyz, i, j, rows, cols, kSoo, false);
  });
}

void nddo_assemble_one_electron_matrix(double* matrix, const double* xyz, const int32_t* atomic_numbers,
                                       const NddoData* data, const int32_t* owner, int32_t natom, int32_t kind) {
  const KindLayout lay(data, atomic_numbers, natom, kind);
  assemble(matrix, lay, owner, [&](double* block, int32_t i, int32_t j, int32_t rows, int32_t cols) {
    if (i != j) {
      two_atom_block(block, lay, xyz, i, j, rows, cols, kFoo, true);
      return;
    }
    const NddoOneCentre& oc = data->one_centre[lay.slot(i)];
    const double* values = kind == 0 ? oc.foo : kind == 1 ? oc.fvo : oc.fvv;
    const int32_t Lc = lay.L(i, lay.cols_v()), Lr = lay.L(i, lay.rows_v());
    nddo_shell_diagonal_matrix(block, values, Lc, Lr);
    // The field of every other atom on atom i.
    double part[kMaxBlock];
    for (int32_t k = 0; k < natom; ++k) {
      if (k == i) continue;
      const bool i_first = atomic_numbers[k] >= atomic_numbers[i];
      const int32_t list = (i_first ? kFooii : kFoojj) + kind;
      const double* first = xyz + 3 * (i_first ? i : k);
      const double* second = xyz + 3 * (i_first ? k : i);
      nddo_two_centre_function_block(part, first, second, pair_list(data, lay.slot(i), lay.slot(k), list), Lc, Lr,
                                     kind == 1 ? -1 : 0, 0);
      vec_axpy(block, part, 1.0, static_cast<int64_t>(rows) * cols);
    }
  });
}

void nddo_orthogonalise_function_sets(double* Coo, double* Cvo, double* Cvv, const double* Soo, const double* Svo,
                                      const double* Svv, int32_t no, int32_t nv) {
  if (!run_state.master || no + nv < 1) return;
  const int32_t n = no + nv;
  const int64_t nn = int64_t{n} * n;
  double* S = mem_take<double>(tri(n) + nn);
  double* C = S + tri(n);
  join_blocks(S, Soo, Svo, Svv, no, nv);
  nddo_orthonormal_basis(C, S, no, nv);
  for (int32_t k = 0; k < no; ++k) vec_copy(Coo + static_cast<int64_t>(k) * no, C + static_cast<int64_t>(k) * n, no);
  for (int32_t k = 0; k < nv; ++k) {
    const double* row = C + static_cast<int64_t>(no + k) * n;
    vec_copy(Cvo + static_cast<int64_t>(k) * no, row, no);
    vec_copy(Cvv + static_cast<int64_t>(k) * nv, row + no, nv);
  }
  mem_release(S);
}

void nddo_transform_one_electron_matrix(double* Foo, double* Fvo, double* Fvv, double* Doo, const double* Hoo,
                                        const double* Hvo, const double* Hvv, const double* Soo, const double* occ,
                                        const double* Coo, const double* Cvo, const double* Cvv, int32_t no,
                                        int32_t nv) {
  if (!run_state.master || no < 1) return;
  const int32_t n = no + nv;
  const int64_t nn = int64_t{n} * n;
  // The whole H, S (zero outside the oo block: only the o functions are
  // occupied), C and the doubled occupations for the shared transform.
  double* H = mem_take<double>(3 * tri(n) + nn + n + tri(n));
  double* S = H + tri(n);
  double* F = S + tri(n);
  double* D = F + tri(n);
  double* C = D + tri(n);
  double* w = C + nn;
  join_blocks(H, Hoo, Hvo, Hvv, no, nv);
  vec_fill(S, 0.0, tri(n));
  vec_copy(S, Soo, tri(no));
  vec_fill(C, 0.0, nn);
  for (int32_t k = 0; k < no; ++k) vec_copy(C + static_cast<int64_t>(k) * n, Coo + static_cast<int64_t>(k) * no, no);
  for (int32_t k = 0; k < nv; ++k) {
    vec_copy(C + static_cast<int64_t>(no + k) * n, Cvo + static_cast<int64_t>(k) * no, no);
    vec_copy(C + static_cast<int64_t>(no + k) * n + no, Cvv + static_cast<int64_t>(k) * nv, nv);
  }
  vec_fill(w, 0.0, n);
  for (int32_t o = 0; o < no; ++o) w[o] = 2.0 * occ[o];
  nddo_transform_core_and_guess_density(F, D, S, H, w, C, n);
  vec_copy(Foo, F, tri(no));
  vec_copy(Doo, D, tri(no));
  for (int32_t v = 0; v < nv; ++v) {
    const double* row = F + tri(no + v);
    for (int32_t o = 0; o < no; ++o) Fvo[static_cast<int64_t>(o) * nv + v] = row[o];
    vec_copy(Fvv + tri(v), row + no, v + 1);
  }
  mem_release(H);
  if (nv < 1) return;
  std::puts("Foo:");
  vec_print_matrix(Foo, no, 0, 0);
  std::puts("Fvo:");
  vec_print_matrix(Fvo, nv, no, 0);
  std::puts("Fvv:");
  vec_print_matrix(Fvv, nv, 0, 0);
  std::puts("Doo:");
  vec_print_matrix(Doo, no, 0, 0);
}

void nddo_mark_atom_pairs(int32_t* mask, int32_t n) {
  std::memset(mask, 0, sizeof(int32_t) * static_cast<size_t>(n) * static_cast<size_t>(n));
  for (int32_t i = run_state.node; i < n; i += run_state.nodes)
    for (int32_t j = 0; j <= i; ++j) mask[static_cast<int64_t>(i) * n + j] = mask[static_cast<int64_t>(j) * n + i] = 1;
  if (run_state.nodes > 1 && n > 0) {
    msg_transfer(mask, n * n, 1, 0, '+');
    msg_transfer(mask, n * n, 1, 0, 'b');
  }
}

void nddo_energy(double*, double*, double*, const Molecule* molecule, const NddoData* data, double) {
  const int32_t N = molecule->natom;
  const int32_t* Z = molecule->atomic_number;
  const double* xyz = molecule->xyz;
  for (int32_t a = 0; a < N; ++a) {
    const int32_t z = Z[a];
    if (z < 1 || z > kNddoMaxAtomicNumber || data->species_index[z] < 0) {
      if (run_state.master) std::printf("\n atom %d: the NDDO data hold no species for atomic number %d\n", a + 1, z);
      run_fatal_stop();
    }
  }
  int32_t* work = mem_take<int32_t>(3 * static_cast<int64_t>(N) + 2);
  int32_t* oofs = work;
  int32_t* vofs = oofs + N + 1;
  int32_t* owner = vofs + N + 1;
  set_offsets(oofs, vofs, Z, data, N);
  const int32_t no = oofs[N], nv = vofs[N];
  if (run_state.master) {
    std::printf("\n Nr=%d Nf=%d+%d\n", N, no, nv);
    std::fflush(stdout);
  }
  const int64_t soo = tri(no), svo = int64_t{no} * nv, svv = tri(nv);
  double* block = nullptr;
  double *Soo = nullptr, *Svo = nullptr, *Svv = nullptr, *Hoo = nullptr, *Hvo = nullptr, *Hvv = nullptr;
  double *Foo = nullptr, *Fvo = nullptr, *Fvv = nullptr, *Doo = nullptr, *occ = nullptr, *Coo = nullptr;
  double *Cvo = nullptr, *Cvv = nullptr, *V = nullptr, *e = nullptr;
  if (run_state.master) {
    const int64_t total = 3 * (soo + svo + svv) + soo + no + int64_t{no} * no + svo + int64_t{nv} * nv +
                          int64_t{no} * no + no;
    block = mem_take<double>(total);
    double* p = block;
    const auto take = [&p](int64_t n) {
      double* q = p;
      p += n;
      return q;
    };
    Soo = take(soo), Svo = take(svo), Svv = take(svv);
    Hoo = take(soo), Hvo = take(svo), Hvv = take(svv);
    Foo = take(soo), Fvo = take(svo), Fvv = take(svv);
    Doo = take(soo), occ = take(no), Coo = take(int64_t{no} * no), Cvo = take(svo), Cvv = take(int64_t{nv} * nv);
    V = take(int64_t{no} * no), e = take(no);
    nddo_function_occupations_from_data(occ, Z, data, N);
    vec_scale(occ, 0.5, no);
  }
  for (int32_t a = 0; a < N; ++a) owner[a] = a % run_state.nodes;

  timed_section("S", [&] {
    nddo_assemble_overlap_matrix(Soo, xyz, Z, data, owner, N, 0);
    nddo_assemble_overlap_matrix(Svo, xyz, Z, data, owner, N, 1);
    nddo_assemble_overlap_matrix(Svv, xyz, Z, data, owner, N, 2);
  });
  timed_section("H", [&] {
    nddo_assemble_one_electron_matrix(Hoo, xyz, Z, data, owner, N, 0);
    nddo_assemble_one_electron_matrix(Hvo, xyz, Z, data, owner, N, 1);
    nddo_assemble_one_electron_matrix(Hvv, xyz, Z, data, owner, N, 2);
  });
  timed_section("B", [&] {
    nddo_orthogonalise_function_sets(Coo, Cvo, Cvv, Soo, Svo, Svv, no, nv);
    nddo_transform_one_electron_matrix(Foo, Fvo, Fvv, Doo, Hoo, Hvo, Hvv, Soo, occ, Coo, Cvo, Cvv, no, nv);
  });

  // The eigenpairs are formed on the master alone, so that every node count
  // prints the same numbers.
  if (run_state.master) {
    if (no > 0) la_eigen_symmetric(Foo, V, e, no);
    std::puts("eo:");
    vec_print_matrix(e, 1, no, 0);
    std::puts("Coo:");
    vec_print_matrix(V, no, no, 0);
    std::fflush(stdout);
    mem_release(block);
  }
  mem_release(work);
}

void nddo_check_task(const char* task, const char* theory) {
  if (std::strcmp(theory, "NDDO") != 0 && std::strcmp(theory, "NDDO_N1") != 0) return;
  if (std::strcmp(task, "ENERGY") == 0) return;
  if (run_state.master)
    std::printf("\n task %s: theory %s computes no energy or gradient (it prints the model's matrices and orbital "
                "energies); run it with task ENERGY\n",
                task, theory);
  run_fatal_stop();
}

void nddo_energy_gradient(int32_t) {
  Molecule* mol = mol_read(1, "Molecule");
  const int32_t N = mol->natom;
  // One node reads the spans of the kept species; several receive a copy.
  NddoData* data = nullptr;
  if (run_state.nodes == 1) {
    data = nddo_read_data_record("nddo_data");
  } else {
    data = static_cast<NddoData*>(mem_hook(nullptr, kNddoDataBytes, 1));
    if (run_state.master) nddo_read_data_record_into("nddo_data", data);
    msg_transfer(data, static_cast<int32_t>(kNddoDataBytes), 0, 0, 'b');
  }
  nddo_relocate_data(data);
  double energy = 0.0, moments[9] = {};
  double* gradient = nullptr;
  if (run_state.master) {
    gradient = mem_take<double>(3 * static_cast<int64_t>(N));
    vec_fill(gradient, 0.0, 3 * static_cast<int64_t>(N));
  }
  const NddoHeader& h = data->species[0].header;
  if (h.vo != 1 || h.bf != 0 || h.s == 0 || h.nr[0] != 2) {
    if (run_state.master)
      std::printf("\n theories NDDO and NDDO_N1 need a fitted data set with the switches vo=1 bf=0 nr=2,* and s "
                  "not 0; the data file gives vo=%d bf=%d nr=%d,%d s=%d\n",
                  h.vo, h.bf, h.nr[0], h.nr[1], h.s);
    run_fatal_stop();
  }
  nddo_energy(&energy, gradient, moments, mol, data, 1e-10);
  if (run_state.master) {
    std::printf("\n no energy is computed by this theory: Energy, Dipole and Gradient hold zeros\n");
    rec_write("Energy", 0, &energy, 8);
    rec_write("Dipole", 0, moments, 72);
    rec_write("Gradient", 0, gradient, 24 * static_cast<int64_t>(N));
    mem_release(gradient);
  }
  mem_release(data);
  mem_release(mol);
}

}  // namespace kelvane
