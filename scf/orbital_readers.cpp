// Orbital-file and "$ca"/"$cb" readers.
#include "scf/orbital_readers.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "linalg/ortho.h"
#include "runtime/file_names.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Group "ca" or "cb" into e and C (cleared first); the group's "n" or -1
// after a reader error. An absent group leaves n at 0.
int32_t read_group(const char* group, double* C, double* e, int32_t n) {
  const int64_t n2 = int64_t{n} * n;
  std::memset(C, 0, sizeof(double) * static_cast<size_t>(n2));
  std::memset(e, 0, sizeof(double) * static_cast<size_t>(n));
  int32_t count = 0;
  if (inp_read_group(stdin, group, {{"n", 1, 1, &count}, {"e", 2, n, e}, {"c", 2, static_cast<int32_t>(n2), C}}) != 0)
    return -1;
  return count;
}

bool all_zero(const double* C, int64_t count) {
  for (int64_t i = 0; i < count; ++i)
    if (C[i] != 0.0) return false;
  return true;
}

bool read_exactly(std::FILE* f, void* buffer, size_t bytes) {
  return bytes == 0 || std::fread(buffer, 1, bytes, f) == bytes;
}

void write_set(const char* c_record, const char* e_record, double* C, double* e, const int32_t* order, int32_t n,
               int32_t per) {
  if (order) {
    vec_permute_rows(C, order, per * n, n);
    vec_permute_rows(e, order, 1, n);
  }
  rec_write(c_record, 0, C, 8 * int64_t{per} * n * n);
  rec_write(e_record, 0, e, 8 * int64_t{n});
}

}  // namespace

int32_t guess_read_orbital_file(const char* path, const char* ca, const char* cb, const char* ea, const char* eb,
                                const char* alpha_order, const char* beta_order, int32_t n) {
  if (!path || path[0] == '\0' || n < 1) return 1;
  const int64_t n2 = int64_t{n} * n;
  double* C = mem_take<double>(n2 + n);
  double* e = C + n2;
  int32_t* orders = mem_take<int32_t>(2 * int64_t{n});
  int32_t* alpha = nullptr;
  int32_t* beta = nullptr;
  if (alpha_order) {
    alpha = orders;
    beta = orders + n;
    rec_read(alpha_order, 0, alpha, 4 * int64_t{n});
    rec_read(beta_order, 0, beta, 4 * int64_t{n});
  }
  int32_t result = 1;
  if (std::strcmp(path, ".") == 0) {
    // text form: groups "ca" and "cb" (beta equal to alpha without "cb")
    int32_t count = read_group("ca", C, e, n);
    if (count == n && !all_zero(C, n2)) {
      write_set(ca, ea, C, e, alpha, n, 1);
      count = read_group("cb", C, e, n);
      if (count >= 0 && count < 1) count = read_group("ca", C, e, n);
      if (count == n && !all_zero(C, n2)) {
        write_set(cb, eb, C, e, beta, n, 1);
        result = 0;
      }
    }
  } else {
    // A pipe would block the open (and a device never end): only an
    // ordinary file is read; the caller names the fault.
    std::FILE* f = fname_not_ordinary(path) ? nullptr : std::fopen(path, "rb");
    if (f) {
      int32_t count = 0;
      if (read_exactly(f, &count, 4) && count == n && read_exactly(f, e, 8 * size_t(n)) &&
          read_exactly(f, C, 8 * size_t(n2))) {
        write_set(ca, ea, C, e, alpha, n, 1);
        if (read_exactly(f, e, 8 * size_t(n)) && read_exactly(f, C, 8 * size_t(n2))) {
          write_set(cb, eb, C, e, beta, n, 1);
          result = 0;
        }
      }
      std::fclose(f);
    }
  }
  mem_release(C);
  return result;
}

std::string guess_orbital_file_problem(const char* path, int32_t n, int64_t set_bytes, int32_t sets) {
  char text[600];
  const auto say = [&](const char* format, auto... values) {
    std::snprintf(text, sizeof text, format, values...);
    return std::string(text);
  };
  if (!path || path[0] == '\0') return "no orbital file is named: give its name with save= in group '$control'";
  if (std::strcmp(path, ".") == 0)
    return say("save=. reads the groups '$ca' and '$cb' of the input: they must hold n=%d and nonzero "
               "coefficients", n);
  struct stat st{};
  if (stat(path, &st) != 0) return say("'%s' cannot be opened (%s)", path, std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return say("'%s' is a folder, not an orbital file", path);
  if (!S_ISREG(st.st_mode)) return say("'%s' is no ordinary file (a device or a pipe)", path);
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return say("'%s' cannot be opened (%s)", path, std::strerror(errno));
  int32_t count = 0;
  const bool counted = read_exactly(f, &count, 4);
  std::fclose(f);
  const long long size = static_cast<long long>(st.st_size);
  const long long needed = 4 + static_cast<long long>(sets) * set_bytes;
  if (size == 0) return say("'%s' is empty", path);
  if (!counted) return say("'%s' is cut short: %lld bytes, %lld needed", path, size, needed);
  if (count != n) return say("'%s' holds %d orbitals, the basis of this job has %d", path, count, n);
  if (size < needed) return say("'%s' is cut short: %lld bytes, %lld needed for %d orbitals", path, size, needed, n);
  return say("'%s' cannot be read", path);
}

int32_t guess_read_orbital_file_four(const char* path, const char* coefficients, const char* energies,
                                     const char* order, int32_t m) {
  if (!path || path[0] == '\0' || m < 1 || fname_not_ordinary(path)) return 1;
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return 1;
  const int64_t m2 = int64_t{m} * m;
  double* C = mem_take<double>(2 * m2 + m);
  double* e = C + 2 * m2;
  int32_t* permutation = mem_take<int32_t>(m);
  int32_t count = 0, result = 1;
  if (read_exactly(f, &count, 4) && count == m && read_exactly(f, e, 8 * size_t(m)) &&
      read_exactly(f, C, 16 * size_t(m2))) {
    rec_read(order, 0, permutation, 4 * int64_t{m});
    write_set(coefficients, energies, C, e, permutation, m, 2);
    result = 0;
  }
  std::fclose(f);
  mem_release(C);
  return result;
}

}  // namespace kelvane
