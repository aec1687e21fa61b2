// The molecule input of the job: one structure, or a series of structures
// for the path tasks.
#include <cstdio>

#include "job/job_molecule.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

// Turns the molecule groups of the input into records. One call stores a single structure and its
// electron counts; the series reader calls it with rising occurrence numbers until a read fails,
// then reads the structures back, checks them against each other and packs their coordinates into
// one array. The two share the count records, which each successful read overwrites, so they
// describe the structure read last.
int32_t job_read_molecule(const char* name, const char* file_name, const char* group,
                          int32_t occurrence, int32_t print) {
  Molecule* mol = mol_read_input(file_name, group, occurrence, print);
  if (!mol) return -1;
  const int32_t natom[2] = {mol->natom, mol->first_fragment_atoms};
  const int32_t na[2] = {mol->alpha, mol->frag_alpha[0]};
  const int32_t nb[2] = {mol->beta, mol->frag_beta[0]};
  const int32_t ncore[2] = {0, 0};
  rec_write("Natom", 0, natom, sizeof natom);
  rec_write("Na", 0, na, sizeof na);
  rec_write("Nb", 0, nb, sizeof nb);
  rec_write("Ncore", 0, ncore, sizeof ncore);
  mol_write(name, mol);
  mem_release(mol);
  return 0;
}

void job_read_molecule_series(const char* file_name) {
  constexpr int32_t kMaxStructures = 1000;
  char name[32];
  int32_t S = 0;
  for (int32_t k = 0; k < kMaxStructures; ++k) {
    std::snprintf(name, sizeof name, "Molecule:%03d", k);
    std::printf(" %s\n", name);
    if (job_read_molecule(name, file_name, "molecule", k + 1, 1) != 0) break;
    ++S;
  }
  std::printf("\n %d structures.\n", S);
  int32_t natom[2];
  // These are the counts of structure S, the last one read. The message below therefore sets
  // structure k + 1 against structure S, not against the first.
  rec_read("Natom", 0, natom, sizeof natom);
  const int32_t N = natom[0];
  int32_t* Z = mem_take<int32_t>(N);
  double* X = mem_take<double>(static_cast<int64_t>(S) * 3 * N);
  for (int32_t k = 0; k < S; ++k) {
    std::snprintf(name, sizeof name, "Molecule:%03d", k);
    Molecule* mol = mol_read(0, name);
    if (mol->natom != N) {
      std::printf("\n N?\n");
      std::printf(" the structures of a path task must hold the same atoms in the same order: group '$molecule' %d "
                  "has %d atoms and group '$molecule' %d %d\n",
                  k + 1, mol->natom, S, N);
      run_fatal_stop();
    }
    // Structure k starts at element 3 N k: with N = 3, the structure k = 2 begins at X[18].
    for (int64_t x = 0; x < 3 * static_cast<int64_t>(N); ++x)
      X[3 * static_cast<int64_t>(N) * k + x] = mol->xyz[x];
    // The first structure gives the reference order of the elements, which the other structures
    // must match atom by atom.
    if (k == 0) {
      mol_write("Molecule", mol);
      for (int32_t i = 0; i < N; ++i) Z[i] = mol->atomic_number[i];
    } else {
      for (int32_t i = 0; i < N; ++i)
        if (mol->atomic_number[i] != Z[i]) {
          std::printf("\n atom # %d: %d %d\n", i + 1, Z[i], mol->atomic_number[i]);
          run_fatal_stop();
        }
    }
    mem_release(mol);
  }
  rec_write("Path.N0", 0, &S, sizeof S);
  rec_write("Path.X0", 0, X, 8 * static_cast<int64_t>(S) * 3 * N);
  mem_release(Z);
}

}  // namespace kelvane
