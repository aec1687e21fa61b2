// A small outside energy program for the tests of theory "SCRIPT": reads the
// structure Kelvane writes (derivative level, charge and multiplicity, atom
// count, then "Z x y z" in bohr per atom) from standard input and writes the
// energy, the gradient and, for level 2, the packed lower triangle of the
// Hessian of a Morse pair potential summed over all atom pairs to standard
// output, one number per "%.17g" field so that the values survive the text
// form exactly.
//
// Options (for the failure tests):
//   --save-input FILE   copy the text read from standard input to FILE
//   --save-output FILE  write the same numbers to FILE as well
//   --exit N            end with exit status N after writing
//   --signal            end by SIGKILL after writing
//   --short             leave out the last number
//   --garbage           write a word in place of the first gradient number
//   --nan               write "nan" as the energy
//   --unlink-output     remove the file that standard output goes to
//   --extra             write three more numbers at the end
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kDepth = 0.1745;   // hartree
constexpr double kWidth = 1.0282;   // 1/bohr
constexpr double kMinimum = 1.4011; // bohr

struct Options {
  const char* save_input = nullptr;
  const char* save_output = nullptr;
  int exit_status = 0;
  bool signal = false, short_output = false, garbage = false, nan = false, unlink = false,
       extra = false;
};

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "morse_energy: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--save-input") o.save_input = next();
    else if (a == "--save-output") o.save_output = next();
    else if (a == "--exit") o.exit_status = std::atoi(next());
    else if (a == "--signal") o.signal = true;
    else if (a == "--short") o.short_output = true;
    else if (a == "--garbage") o.garbage = true;
    else if (a == "--nan") o.nan = true;
    else if (a == "--unlink-output") o.unlink = true;
    else if (a == "--extra") o.extra = true;
    else {
      std::fprintf(stderr, "morse_energy: unknown option %s\n", a.c_str());
      std::exit(2);
    }
  }
  return o;
}

size_t packed(size_t i, size_t j) { return i * (i + 1) / 2 + j; }  // j <= i

}  // namespace

int main(int argc, char** argv) {
  const Options opt = parse(argc, argv);
  std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  if (opt.save_input) {
    std::FILE* f = std::fopen(opt.save_input, "w");
    if (!f) return 2;
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }

  std::istringstream in(text);
  int level = 0, charge = 0, mult = 0, n = 0;
  if (!(in >> level >> charge >> mult >> n) || n < 0) {
    std::fprintf(stderr, "morse_energy: bad header\n");
    return 2;
  }
  std::vector<double> x(3 * static_cast<size_t>(n));
  for (int a = 0; a < n; ++a) {
    int z;
    if (!(in >> z >> x[3 * a] >> x[3 * a + 1] >> x[3 * a + 2])) {
      std::fprintf(stderr, "morse_energy: bad atom line %d\n", a + 1);
      return 2;
    }
  }

  const size_t n3 = 3 * static_cast<size_t>(n);
  double energy = 0.0;
  std::vector<double> g(n3, 0.0), h(n3 * (n3 + 1) / 2, 0.0);
  for (int a = 0; a < n; ++a) {
    for (int b = 0; b < a; ++b) {
      double d[3], r2 = 0.0;
      for (int k = 0; k < 3; ++k) {
        d[k] = x[3 * a + k] - x[3 * b + k];
        r2 += d[k] * d[k];
      }
      const double r = std::sqrt(r2);
      const double e = std::exp(-kWidth * (r - kMinimum));
      energy += kDepth * (1.0 - e) * (1.0 - e);
      const double d1 = 2.0 * kDepth * kWidth * e * (1.0 - e);
      const double d2 = 2.0 * kDepth * kWidth * kWidth * e * (2.0 * e - 1.0);
      double u[3] = {d[0] / r, d[1] / r, d[2] / r};
      for (int k = 0; k < 3; ++k) {
        g[3 * a + k] += d1 * u[k];
        g[3 * b + k] -= d1 * u[k];
      }
      // Block (a, a) = (b, b) = d2 u u^T + d1 / r (I - u u^T); (a, b) = -that.
      for (int k = 0; k < 3; ++k) {
        for (int l = 0; l < 3; ++l) {
          const double t = d2 * u[k] * u[l] + d1 / r * ((k == l ? 1.0 : 0.0) - u[k] * u[l]);
          const size_t ak = 3 * a + k, al = 3 * a + l, bk = 3 * b + k, bl = 3 * b + l;
          if (l <= k) {
            h[packed(ak, al)] += t;
            h[packed(bk, bl)] += t;
          }
          h[packed(ak, bl)] -= t;  // a > b, so row ak is below every column bl
        }
      }
    }
  }

  std::vector<std::string> words;
  char buffer[64];
  auto add = [&](double v) {
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    words.emplace_back(buffer);
  };
  add(energy);
  for (double v : g) add(v);
  if (level == 2)
    for (double v : h) add(v);
  if (opt.nan) words[0] = "nan";
  if (opt.garbage && words.size() > 1) words[1] = "gradient?";
  if (opt.short_output) words.pop_back();
  if (opt.extra)
    for (int k = 0; k < 3; ++k) words.emplace_back("1.5");

  std::string out;
  for (size_t k = 0; k < words.size(); ++k) {
    out += words[k];
    // The energy on its own line, then three numbers to a line.
    out += (k == 0 || k % 3 == 0 || k + 1 == words.size()) ? "\n" : " ";
  }
  std::fputs(out.c_str(), stdout);
  std::fflush(stdout);
  if (opt.save_output) {
    std::FILE* f = std::fopen(opt.save_output, "w");
    if (!f) return 2;
    std::fputs(out.c_str(), f);
    std::fclose(f);
  }
  if (opt.unlink) {
    char path[4096];
    const ssize_t len = readlink("/proc/self/fd/1", path, sizeof path - 1);
    if (len > 0) {
      path[len] = '\0';
      unlink(path);
    }
  }
  if (opt.signal) std::raise(SIGKILL);
  return opt.exit_status;
}
