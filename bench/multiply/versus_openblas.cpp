// The real multiply against the serial OpenBLAS dgemm on one core: for each
// shape (m x k x n with the storage codes of A, B and C) the product by the
// default arithmetic, by the reference arithmetic and by dgemm, in turn
// within each round so that the load of the machine touches all three alike.
// Prints the median rate of the rounds in G multiply-adds per CPU second and
// the ratios to dgemm.  Built and run by versus_openblas.sh.
//
//   versus_openblas [ROUNDS] [SECONDS] [m k n ca cb cc ...]
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "linalg/matrix.h"

extern "C" void dgemm_(const char* transa, const char* transb, const int* m, const int* n,
                       const int* k, const double* alpha, const double* a, const int* lda,
                       const double* b, const int* ldb, const double* beta, double* c,
                       const int* ldc);

namespace {

struct Shape {
  int32_t m, k, n, ca, cb, cc;
};

double cpu_seconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// C = beta C + alpha op(A) op(B) with the dense storage codes -1 and 1 of the
// program's multiply, by the column-major dgemm.
void dgemm_codes(const Shape& s, const double* a, const double* b, double* c, double alpha,
                 double beta) {
  const int m = s.m, k = s.k, n = s.n;
  // Column-major op(A): code 1 as it lies (lda m), code -1 its transpose.
  const char ta = s.ca == 1 ? 'N' : 'T', tb = s.cb == 1 ? 'N' : 'T';
  const int lda = s.ca == 1 ? m : k, ldb = s.cb == 1 ? k : n;
  if (s.cc == 1) {
    dgemm_(&ta, &tb, &m, &n, &k, &alpha, a, &lda, b, &ldb, &beta, c, &m);
  } else {
    // C stored as written is the column-major C^T = op(B)^T op(A)^T.
    const char tb2 = tb == 'N' ? 'T' : 'N', ta2 = ta == 'N' ? 'T' : 'N';
    dgemm_(&tb2, &ta2, &n, &m, &k, &alpha, b, &ldb, a, &lda, &beta, c, &n);
  }
}

using Product = void (*)(const Shape&, const double*, const double*, double*);

void kelvane_default(const Shape& s, const double* a, const double* b, double* c) {
  kelvane::la_multiply_fma(a, b, c, s.m, s.k, s.n, s.ca, s.cb, s.cc, 1.0, 1.0);
}
void kelvane_reference(const Shape& s, const double* a, const double* b, double* c) {
  kelvane::la_multiply_blocked_reference(a, b, c, s.m, s.k, s.n, s.ca, s.cb, s.cc, 1.0, 1.0);
}
void openblas(const Shape& s, const double* a, const double* b, double* c) {
  dgemm_codes(s, a, b, c, 1.0, 1.0);
}

// Multiply-adds per CPU second of `reps` products.
double rate(Product f, const Shape& s, const double* a, const double* b, double* c, int64_t reps) {
  const double t0 = cpu_seconds();
  for (int64_t r = 0; r < reps; ++r) f(s, a, b, c);
  const double t = cpu_seconds() - t0;
  return static_cast<double>(s.m) * s.k * s.n * static_cast<double>(reps) / t;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  const double seconds = argc > 2 ? std::atof(argv[2]) : 0.3;
  std::vector<Shape> shapes;
  for (int i = 3; i + 5 < argc; i += 6)
    shapes.push_back({std::atoi(argv[i]), std::atoi(argv[i + 1]), std::atoi(argv[i + 2]),
                      std::atoi(argv[i + 3]), std::atoi(argv[i + 4]), std::atoi(argv[i + 5])});
  if (shapes.empty())
    shapes = {{1024, 1024, 1024, 1, 1, 1},  {1024, 1024, 1024, -1, -1, -1},
              {8649, 216, 93, 1, 1, 1},     {93, 324, 8649, 1, -1, 1},
              {8000, 57, 57, 1, 1, 1},      {8000, 57, 57, -1, -1, -1},
              {3000, 20, 3000, 1, 1, 1},    {3000, 20, 3000, -1, -1, -1},
              {1000, 128, 1000, -1, 1, 1},  {200, 200, 200, 1, 1, 1},
              {50, 50, 50, 1, 1, 1},        {20, 20, 20, -1, -1, -1}};
  const Product products[3] = {kelvane_default, kelvane_reference, openblas};
  const char* names[3] = {"default", "reference", "openblas"};
  std::printf("%-32s %9s %9s %9s %7s %7s   (G multiply-adds/s, median of %d rounds)\n",
              "m x k x n (codes)", names[0], names[1], names[2], "def/ob", "ref/ob", rounds);
  for (const Shape& s : shapes) {
    std::vector<double> a(static_cast<size_t>(s.m) * s.k), b(static_cast<size_t>(s.k) * s.n),
        c(static_cast<size_t>(s.m) * s.n);
    for (size_t i = 0; i < a.size(); ++i) a[i] = 1.0 / static_cast<double>(i % 97 + 1);
    for (size_t i = 0; i < b.size(); ++i) b[i] = 1.0 / static_cast<double>(i % 89 + 2);
    for (size_t i = 0; i < c.size(); ++i) c[i] = 0.5 / static_cast<double>(i % 13 + 1);
    // Repetitions for about `seconds` each, from one warm call of dgemm.
    const double t0 = cpu_seconds();
    openblas(s, a.data(), b.data(), c.data());
    const double once = std::max(cpu_seconds() - t0, 1e-7);
    const int64_t reps = std::max<int64_t>(1, static_cast<int64_t>(seconds / once));
    for (Product f : products) f(s, a.data(), b.data(), c.data());
    std::vector<double> rates[3];
    for (int r = 0; r < rounds; ++r)
      for (int p = 0; p < 3; ++p) rates[p].push_back(rate(products[p], s, a.data(), b.data(), c.data(), reps));
    double med[3];
    for (int p = 0; p < 3; ++p) {
      std::sort(rates[p].begin(), rates[p].end());
      med[p] = rates[p][rates[p].size() / 2] * 1e-9;
    }
    char label[64];
    std::snprintf(label, sizeof label, "%d x %d x %d (%d %d %d)", s.m, s.k, s.n, s.ca, s.cb, s.cc);
    std::printf("%-32s %9.2f %9.2f %9.2f %7.3f %7.3f\n", label, med[0], med[1], med[2],
                med[0] / med[2], med[1] / med[2]);
    std::fflush(stdout);
  }
  return 0;
}
