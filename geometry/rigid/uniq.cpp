// Task UNIQ: the structures of all "$molecule" groups of the input sorted
// into classes of equal structures (translation, rotation, permutation of
// atoms of equal element and inversion), the successions of classes in input
// order, and the unique structures.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/rigid/rigid.h"
#include "linalg/sort.h"
#include "molecule/match.h"
#include "molecule/molecule.h"
#include "molecule/output.h"
#include "runtime/file_names.h"
#include "runtime/runtime.h"

namespace kelvane {

// Groups the successions by a counting sort over the first class, then sorts each group and merges
// equal neighbours. Every class_of value must lie in 0..u-1, row_start needs u + 1 entries, and
// successors and counts need room for M - 1. Classes 0 1 0 2 0 1 1 give class 0 the raw successors
// 1, 2, 1, which become 1 (twice) and 2 (once).
void rig_class_successions(int32_t* counts, int32_t* successors, int32_t* row_start, int32_t* sizes,
                           const int32_t* class_of, int32_t u, int32_t M) {
  for (int32_t c = 0; c < u; ++c) sizes[c] = 0;
  for (int32_t i = 0; i < M; ++i) ++sizes[class_of[i]];
  // Counting sort of the successions (i, i + 1) by the class of i.
  std::vector<int32_t> fill(u + 1, 0);
  // Counting one slot higher lets the prefix sum turn the counts into group starts: 3, 2 and 1
  // successions give 0, 3, 5, 6. The last structure has no successor and is left out.
  for (int32_t i = 0; i + 1 < M; ++i) ++fill[class_of[i] + 1];
  for (int32_t c = 0; c < u; ++c) fill[c + 1] += fill[c];
  // The starts are copied because the next loop advances `fill` while it places the entries.
  std::vector<int32_t> raw(M > 0 ? M : 1), start(fill);
  for (int32_t i = 0; i + 1 < M; ++i) raw[fill[class_of[i]]++] = class_of[i + 1];
  std::vector<int32_t> work(M > 0 ? M : 1);
  int32_t out = 0;
  for (int32_t c = 0; c < u; ++c) {
    row_start[c] = out;
    const int32_t b = start[c], e = start[c + 1];
    vec_sort_int(raw.data() + b, work.data(), e - b);
    for (int32_t k = b; k < e; ++k) {
      // The test against row_start[c] keeps the first entry of a row from merging with the last
      // entry of the row before it.
      if (out > row_start[c] && successors[out - 1] == raw[k]) {
        ++counts[out - 1];
      } else {
        successors[out] = raw[k];
        counts[out] = 1;
        ++out;
      }
    }
  }
  row_start[u] = out;
}

// Compares each structure with the representatives only, newest class first, and stops at the
// first one within `distance`. The result therefore depends on the input order, and a structure
// that matches several classes joins the newest of them. The return value is the number of
// classes.
int32_t rig_classify_structures(int32_t* class_of, int32_t* representatives, double* distances,
                                const double* xyz, const int32_t* types, int32_t natom, int32_t M,
                                double distance, int32_t print) {
  const int64_t n3 = 3 * static_cast<int64_t>(natom);
  int32_t u = 0;
  for (int32_t m = 0; m < M; ++m) {
    const double* B = xyz + m * n3;
    double best = -1.0;
    int32_t best_class = -1;
    for (int32_t c = u - 1; c >= 0; --c) {
      const double* A = xyz + representatives[c] * n3;
      double d = rig_match_structures(nullptr, A, B, types, types, natom, 0, distance);
      // The second comparison admits inversion, so a mirror image joins the class of its partner;
      // the smaller of the two distances counts.
      const double d_mirror = rig_match_structures(nullptr, A, B, types, types, natom, 1, distance);
      if (d_mirror < d) d = d_mirror;
      if (best_class < 0 || d < best) best = d, best_class = c;
      if (!(d > distance)) break;
    }
    if (best_class >= 0 && !(best > distance)) {
      class_of[m] = best_class;
      distances[m] = best;
      if (print) std::printf(" %5d =  %5d %16.10lf\n", m + 1, best_class + 1, best);
    } else {
      representatives[u] = m;
      class_of[m] = u++;
      // A distance of -1 marks the structure that founded its class.
      distances[m] = -1.0;
      if (print) std::printf(" %5d => %5d\n", m + 1, u);
    }
    if (print) std::fflush(stdout);
  }
  return u;
}

// Runs on the master alone. `first` stays allocated to the end: its atomic numbers serve all
// comparisons and its coordinates become the output buffer.
void rig_task_uniq() {
  if (!run_state.master) return;
  Molecule* first = mol_read_input("", "molecule", 1, 0);
  if (first == nullptr) {
    std::printf("\n UNIQ: the input holds no $molecule group\n");
    run_fatal_stop();
  }
  const int32_t natom = first->natom;
  const int64_t n3 = 3 * static_cast<int64_t>(natom);
  std::vector<double> xyz(first->xyz, first->xyz + n3);
  std::printf(" %d atoms\n*", natom);
  std::fflush(stdout);
  int32_t M = 1;
  for (;;) {
    Molecule* next = mol_read_input("", "molecule", 0, 0);
    if (next == nullptr) break;
    if (next->natom != natom) {
      std::printf(" N = %d != %d ?\n", next->natom, natom);
      run_fatal_stop();
    }
    xyz.insert(xyz.end(), next->xyz, next->xyz + n3);
    mem_release(next);
    ++M;
    // The first star was printed with the atom count, so a new line begins at structures 101, 201
    // and so on.
    std::printf(M % 100 == 1 ? "\n*" : "*");
    std::fflush(stdout);
  }
  std::printf("\n %d molecules\n", M);
  double distance = 0.01;
  char file[128] = "";
  if (inp_read_group(stdin, "uniq", {{"distance", 2, 1, &distance, 0.0}, {"file", 0, 128, file}}) != 0)
    run_fatal_stop();
  file[127] = '\0';
  const bool one_per_class = std::strchr(file, '%') != nullptr;
  // The name is checked before the classification starts, so a refused format costs no
  // comparisons.
  if (file[0] != '\0' && std::strcmp(file, "-") != 0) fname_require_format("uniq", "file", file, "d");
  std::printf(" d = %12.10lf\n", distance);
  if (file[0] != '\0') std::printf(" file = \"%s\"\n", file);

  std::vector<int32_t> class_of(M), reps(M);
  std::vector<double> dist(M);
  const int32_t u = rig_classify_structures(class_of.data(), reps.data(), dist.data(), xyz.data(),
                                            first->atomic_number, natom, M, distance, 1);
  std::printf("\n %d unique\n\n", u);

  std::vector<int32_t> counts(M), succ(M), rows(u + 1), sizes(u);
  rig_class_successions(counts.data(), succ.data(), rows.data(), sizes.data(), class_of.data(), u, M);
  for (int32_t c = 0; c < u; ++c) {
    std::printf(" %4d [%4d] :", c + 1, sizes[c]);
    for (int32_t k = rows[c]; k < rows[c + 1]; ++k)
      if (succ[k] != c) std::printf(" %4d (%4d)", succ[k] + 1, counts[k]);
    std::printf("\n");
  }
  std::printf("\n");

  // The unique structures: "-" standard output, a name with a conversion one
  // new file per class, any other name one new file with every class.
  for (int32_t c = 0; c < u && file[0] != '\0'; ++c) {
    // From here on first->xyz holds a representative, so the closing printout reads from `xyz`
    // instead.
    std::copy(xyz.begin() + reps[c] * n3, xyz.begin() + (reps[c] + 1) * n3, first->xyz);
    if (std::strcmp(file, "-") == 0) {
      mol_write_input_group(stdout, first, "MOL>", 0);
      continue;
    }
    std::FILE* f = nullptr;
    if (one_per_class) {
      const FileNameValue v = fname_int(c + 1);
      f = fname_create(fname_make("file", file, "d", &v, 1, 127).c_str());
    } else {
      // Class 0 creates the common file and the later classes reopen it, since creating it again
      // would meet the file just written.
      f = c == 0 ? fname_create(file) : fname_reopen(file, true);
    }
    mol_write_input_group(f, first, "", 0);
    std::fclose(f);
  }
  std::fflush(stdout);
  for (int32_t c = 0; c < u; ++c)
    out_print_atomic_coordinates(first->atomic_number, xyz.data() + reps[c] * n3, natom, 0);
  std::fflush(stdout);
  mem_release(first);
}

}  // namespace kelvane
