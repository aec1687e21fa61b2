// Groups "guess" and "ce".
#include "scf/guess_input.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Turns the input groups "guess" and "ce" into the records that carry the initial guess.
// guess_read_guess_group drives it on the master: it needs the records "Nbasis" and "restrict" to
// exist already, fills in defaults, lets the group overwrite them in place, and writes records
// once the values have passed their checks. Orbital orders are 1-based in the input and 0-based
// from the shift onward, including in the records. A negative "read" makes read_ce_group take "ce"
// from the same stdin after "guess".
constexpr int32_t kTypeBytes = 16;  // 15 characters
// Exponents of the model densities: zero or negative ones have no density.
constexpr double kSmallestDensityExponent = 1.0e-4;
// Both limits go to the reader as the range of key "a"; the defaults, 0.03125 to 1/3, lie inside
// it.
constexpr double kLargestDensityExponent = 1.0e4;

void write_int(const char* name, int32_t value) { rec_write(name, 0, &value, sizeof value); }

int32_t read_int(const char* name) {
  int32_t value = 0;
  rec_read(name, 0, &value, sizeof value);
  return value;
}

// Orbital order entries index the orbitals (2N of them for spinors); an
// entry outside stops the run here instead of addressing past the orbital
// arrays later, and so does an orbital named twice (the order must be a
// permutation). Entries are 0-based; the message shows them as given.
void check_order(const int32_t* order, int32_t count, const char* key) {
  // This pass must finish first, because the duplicate test below uses the entries as indices into
  // seen.
  for (int32_t i = 0; i < count; ++i)
    if (order[i] < 0 || order[i] >= count) {
      std::printf("\n guess: %s(%d)=%d is outside 1 to %d\n", key, i + 1, order[i] + 1, count);
      run_fatal_stop();
    }
  auto* seen = mem_take<int32_t>(static_cast<int64_t>(count) + 1);
  std::memset(seen, 0, sizeof(int32_t) * (static_cast<size_t>(count) + 1));
  // seen holds the 1-based position that took each orbital, 0 meaning free. Input 1,2,2 arrives as
  // 0,1,1; at i = 2 seen[1] is 2, so entry 3 is reported against entry 2.
  for (int32_t i = 0; i < count; ++i) {
    if (seen[order[i]] != 0) {
      std::printf("\n guess: %s(%d)=%d names the orbital that %s(%d) already took; the order must name"
                  " every orbital once\n", key, i + 1, order[i] + 1, key, seen[order[i]]);
      run_fatal_stop();
    }
    seen[order[i]] = i + 1;
  }
  mem_release(seen);
}

// Group "ce": n x n vectors over the valence minimal-basis functions, at
// most 2N of them.
void read_ce_group(int32_t nbasis) {
  const int64_t m = 2 * static_cast<int64_t>(nbasis);
  // Without a key "n" the group is taken to hold all 2N vectors.
  int32_t n = static_cast<int32_t>(m);
  double* ca = mem_take<double>(m * m + 1);
  double* ea = mem_take<double>(m + 1);
  double* cb = mem_take<double>(m * m + 1);
  double* eb = mem_take<double>(m + 1);
  // Zero filling makes coefficients that are not given count as zero, which the test for missing
  // beta vectors relies on.
  std::memset(ca, 0, sizeof(double) * (m * m + 1));
  std::memset(ea, 0, sizeof(double) * (m + 1));
  std::memset(cb, 0, sizeof(double) * (m * m + 1));
  std::memset(eb, 0, sizeof(double) * (m + 1));
  const int32_t mm = static_cast<int32_t>(m * m), m1 = static_cast<int32_t>(m);
  if (inp_read_group(stdin, "ce",
                     {{"n", 1, 1, &n},
                      {"c", 2, mm, ca},
                      {"ca", 2, mm, ca},
                      {"e", 2, m1, ea},
                      {"ea", 2, m1, ea},
                      {"cb", 2, mm, cb},
                      {"eb", 2, m1, eb}}) != 0)
    run_fatal_stop();
  // The records take the first n^2 coefficients and n energies of arrays
  // sized for 2N vectors.
  if (n < 0 || n > m) {
    std::printf("\n ce: n=%d is outside 0 to %lld\n", n, static_cast<long long>(m));
    run_fatal_stop();
  }
  // With n in 0 to 2N, n2 cannot exceed the m * m elements of the arrays. The vectors lie n apart,
  // not 2N apart: n = 3 uses elements 0 to 8.
  const int64_t n2 = static_cast<int64_t>(n) * n;
  // Beta vectors that are all zero count as not given, and alpha replaces them together with their
  // energies, so an "eb" without "cb" is overwritten.
  double beta_max = 0;
  for (int64_t i = 0; i < n2; ++i) beta_max = std::fmax(beta_max, std::fabs(cb[i]));
  if (beta_max == 0) {
    std::memcpy(cb, ca, sizeof(double) * n2);
    std::memcpy(eb, ea, sizeof(double) * n);
  }
  rec_write("guess_Ca", 0, ca, static_cast<int64_t>(sizeof(double)) * n2);
  rec_write("guess_ea", 0, ea, static_cast<int64_t>(sizeof(double)) * n);
  rec_write("guess_Cb", 0, cb, static_cast<int64_t>(sizeof(double)) * n2);
  rec_write("guess_eb", 0, eb, static_cast<int64_t>(sizeof(double)) * n);
  mem_release(ca);
}

}  // namespace

void guess_default_density_exponents(double* a) {
  struct Range {
    int32_t first, last;
    double value;
  };
  static constexpr Range kRanges[] = {
      {1, 2, 1.0 / 3},   {3, 4, 0.0625},    {5, 10, 1.0 / 3},   {13, 18, 0.125},
      {21, 30, 1.0 / 6}, {31, 36, 1.0 / 12}, {39, 48, 0.125},   {49, 54, 1.0 / 12},
      {71, 86, 1.0 / 12},
  };
  // The ranges overwrite this base value, so it survives in their gaps: Z = 11, 12, 19, 20, 37,
  // 38, 55 to 70 and 87 to 102. Z = 26 falls in 21 to 30 and gets 1/6 in a[25].
  for (int32_t z = 1; z <= kGuessElements; ++z) a[z - 1] = 0.03125;
  for (const Range& r : kRanges)
    for (int32_t z = r.first; z <= r.last; ++z) a[z - 1] = r.value;
}

void guess_read_guess_group() {
  if (!run_state.master) return;
  const int32_t nbasis = read_int("Nbasis");
  const int32_t restricted = read_int("restrict");
  const int32_t count = 2 * nbasis;
  // One block holds both orders, so releasing alpha also releases beta.
  int32_t* alpha = mem_take<int32_t>(2 * static_cast<int64_t>(count) + 2);
  int32_t* beta = alpha + count + 1;
  // The defaults are 1-based like the input, so the shift below treats given and default entries
  // alike.
  for (int32_t i = 0; i < count; ++i) alpha[i] = beta[i] = i + 1;
  double exponents[kGuessElements];
  guess_default_density_exponents(exponents);

  char type[kTypeBytes] = {};
  int32_t read = 0, gradient = -1, mix = 0, localize = 0;
  if (inp_read_group(stdin, "guess",
                     {{"type", 0, kTypeBytes, type},
                      {"a", 2, kGuessElements, exponents, kSmallestDensityExponent, kLargestDensityExponent},
                      {"n", 1, count, alpha},
                      {"na", 1, count, alpha},
                      {"nb", 1, count, beta},
                      {"read", 1, 1, &read},
                      {"gradient", 1, 1, &gradient},
                      {"mix", 1, 1, &mix},
                      {"localize", 1, 1, &localize}}) != 0)
    run_fatal_stop();

  for (int32_t i = 0; i < count; ++i) alpha[i] -= 1;
  // A restricted run copies the order that is already shifted, discarding "nb" and "mix"; shifting
  // beta again here would be wrong by one.
  if (restricted != 0) {
    std::memcpy(beta, alpha, sizeof(int32_t) * count);
    mix = 0;
  } else {
    for (int32_t i = 0; i < count; ++i) beta[i] -= 1;
  }
  check_order(alpha, count, "na");
  check_order(beta, count, "nb");

  inp_to_upper(type);
  int32_t kind;
  // A nonzero "read" decides before the type word is looked at, so read=1 with an unknown type
  // does not stop the run.
  if (read > 0) kind = kGuessFromFile;
  else if (read < 0) kind = kGuessFromGroupCe;
  else if (type[0] == '\0' || std::strcmp(type, "NEW") == 0) kind = kGuessModelHamiltonian;
  else if (std::strcmp(type, "OLD") == 0) kind = kGuessAtomicMinimal;
  else if (std::strcmp(type, "SKIP") == 0) kind = kGuessSkip;
  else {
    std::printf("typ=%s\n guess: type=%s is not one of NEW, OLD and SKIP\n", type, type);
    run_fatal_stop();
  }

  write_int("guess.type", kind);
  write_int("guess.mix", mix);
  write_int("guess.loc", localize);
  write_int("guess.g", gradient);
  rec_write("guess_a", 0, exponents, sizeof exponents);
  rec_write("guess_na", 0, alpha, static_cast<int64_t>(sizeof(int32_t)) * count);
  rec_write("guess_nb", 0, beta, static_cast<int64_t>(sizeof(int32_t)) * count);
  mem_release(alpha);

  if (read < 0) read_ce_group(nbasis);
}

}  // namespace kelvane
