// Orbital restart file and its text forms.
#include "scf/restart.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

// Marks every text line of scf_write_orbital_file and scf_write_spinor_file; scf_print_ce_orbitals
// takes its prefix from the caller instead.
constexpr const char* kPrefix = "ce>";

// The file being written; every failure stops the run with its reason.
struct OutputFile {
  const char* path;
  int fd;
  [[noreturn]] void fail(const char* what) const {
    std::printf("\n orbital file '%s': %s failed (%s)\n", path, what, std::strerror(errno));
    run_fatal_stop();
  }
  void open_for_writing() {
    // O_TRUNC drops the old contents at once. Mode 0600 applies only when the file is created; an
    // existing file keeps its permissions.
    fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) fail("open");
  }
  // One write may take fewer bytes than asked, so the loop advances p by what was taken until
  // nothing is left; zero bytes is a no-op.
  void write_all(const void* data, int64_t bytes) {
    const char* p = static_cast<const char*>(data);
    while (bytes > 0) {
      const ssize_t done = ::write(fd, p, static_cast<size_t>(bytes));
      // A signal arrived before any byte was taken: p and bytes are unchanged, so the same request
      // is repeated.
      if (done < 0 && errno == EINTR) continue;
      if (done <= 0) {
        ::close(fd);
        fail("write");
      }
      p += done;
      bytes -= done;
    }
  }
  void close_file() {
    // Some file systems report a delayed write error only at close, so the result counts as part
    // of the write.
    if (::close(fd) != 0) fail("close");
  }
};

// One orbital line of a text group and its coefficients, `per` doubles per
// coefficient (1 real, 2 complex), five coefficients to a line.
void print_orbital(const char* prefix, int32_t k, double energy, const double* c, int32_t n, int32_t per,
                   const char* energy_format, const char* value_format) {
  // energy_format must consume prefix, int, double and long long in this order. The last is the
  // 1-based index of the orbital's first coefficient, counted in coefficients even when per is 2:
  // k = 2, n = 7 gives 15.
  std::printf(energy_format, prefix, k + 1, energy, static_cast<long long>(k) * n + 1);
  for (int32_t j = 0; j < n; ++j) {
    // Also true at j = 0, so the values start below the header line; n = 7 gives rows of 5 and 2.
    if (j % 5 == 0) std::printf("\n%s", prefix);
    for (int32_t p = 0; p < per; ++p) std::printf(value_format, c[static_cast<int64_t>(j) * per + p]);
  }
  std::printf("\n");
}

void print_real_group(const char* group, const double* C, const double* e, int32_t n) {
  std::printf("%s$%s\n", kPrefix, group);
  std::printf("%s N=%d\n", kPrefix, n);
  for (int32_t k = 0; k < n; ++k)
    print_orbital(kPrefix, k, e[k], C + static_cast<int64_t>(k) * n, n, 1, "%s e(%d)=%+22.15e C(%lld)=",
                  " %+22.15e");
  std::printf("%s$end\n", kPrefix);
}

}  // namespace

void scf_write_orbital_file(const char* path, const char* ca, const char* cb, const char* ea, const char* eb,
                            int32_t n) {
  if (path == nullptr || path[0] == 0) return;
  const int64_t n2 = static_cast<int64_t>(n) * n;
  // One block holds the coefficients and, behind them, the energies; e points into it, so only C
  // is released.
  double* C = mem_take(n2 + n);
  double* e = C + n2;
  if (std::strcmp(path, ".") == 0) {
    scf_read_doubles(ca, 0, C, n2);
    scf_read_doubles(ea, 0, e, n);
    print_real_group("ca", C, e, n);
    // Compares the record names, not the values: with the same name for both spins the beta group
    // is left out. The binary branch writes both sets regardless.
    if (std::strcmp(cb, ca) != 0) {
      scf_read_doubles(cb, 0, C, n2);
      scf_read_doubles(eb, 0, e, n);
      print_real_group("cb", C, e, n);
    }
  } else {
    OutputFile file{path, -1};
    file.open_for_writing();
    file.write_all(&n, 4);
    const char* coefficients[2] = {ca, cb};
    const char* energies[2] = {ea, eb};
    // Both spins reuse the one buffer, so each array is written before the next read of its kind.
    // For n = 10 a pass writes 80 + 800 bytes, 1764 in total with the header.
    for (int s = 0; s < 2; ++s) {
      scf_read_doubles(energies[s], 0, e, n);
      file.write_all(e, 8 * static_cast<int64_t>(n));
      scf_read_doubles(coefficients[s], 0, C, n2);
      file.write_all(C, 8 * n2);
    }
    file.close_file();
  }
  mem_release(C);
}

void scf_write_spinor_file(const char* path, const char* coefficients, const char* energies, int32_t n) {
  if (path == nullptr || path[0] == 0) return;
  const int64_t n2 = static_cast<int64_t>(n) * n;
  // Complex coefficients take two doubles each, hence 2 n^2 before the n energies.
  double* C = mem_take(2 * n2 + n);
  double* e = C + 2 * n2;
  scf_read_doubles(energies, 0, e, n);
  scf_read_doubles(coefficients, 0, C, 2 * n2);
  if (std::strcmp(path, ".") == 0) {
    std::printf("%s$vector\n", kPrefix);
    for (int32_t k = 0; k < n; ++k)
      print_orbital(kPrefix, k, e[k], C + 2 * static_cast<int64_t>(k) * n, n, 2, "%s e(%d)=%+22.15e C(%lld)=",
                    " %+22.15e");
    std::printf("%s$end\n", kPrefix);
  } else {
    OutputFile file{path, -1};
    file.open_for_writing();
    file.write_all(&n, 4);
    file.write_all(e, 8 * static_cast<int64_t>(n));
    file.write_all(C, 16 * n2);
    file.close_file();
  }
  mem_release(C);
}

void scf_print_ce_orbitals(const char* coefficients, const char* energies, const char* prefix,
                           const char* label, int32_t n) {
  // Other processes leave before allocating or reading anything.
  if (!run_state.master) return;
  const int64_t n2 = static_cast<int64_t>(n) * n;
  double* C = mem_take(n2 + n);
  double* e = C + n2;
  scf_read_doubles(coefficients, 0, C, n2);
  scf_read_doubles(energies, 0, e, n);
  std::printf("%s$ce\n", prefix);
  std::printf("%s N=%d\n", prefix, n);
  for (int32_t k = 0; k < n; ++k) {
    // With label "a", k = 1 and n = 7 the keys read ea(2) and Ca(8). Fixed ten decimals carry
    // fewer digits than the exponent form of print_orbital.
    std::printf("%s e%s(%d)=%+13.10lf C%s(%lld)=", prefix, label, k + 1, e[k], label,
                static_cast<long long>(k) * n + 1);
    const double* c = C + static_cast<int64_t>(k) * n;
    for (int32_t j = 0; j < n; ++j) {
      if (j % 5 == 0) std::printf("\n%s", prefix);
      std::printf(" %+12.10lf", c[j]);
    }
    std::printf("\n");
  }
  std::printf("%s$end\n", prefix);
  mem_release(C);
}

}  // namespace kelvane
