// Coordinate, table and plot printers.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "molecule/elements.h"
#include "molecule/output.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr double kAngstromPerBohr = 0.529177249;
constexpr double kDegreesPerRadian = 57.29577951308232;
// The per-element arrays have one entry more than this, so each index from 0 to 105 that
// count_index returns fits.
constexpr int32_t kLastElement = 105;

double distance(const double* a, const double* b) {
  double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// Element index for the per-element counts: ghosts count as element 0, and
// numbers past the tables are clamped to the last element.
int32_t count_index(int32_t Z) { return Z < 0 ? 0 : (Z > kLastElement ? kLastElement : Z); }

// Radius in bohr of the distance listing; 0 for element 0 and ghosts.
double listing_radius(int32_t Z) {
  if (Z <= 0 || Z > kLastElement) return 0.0;
  // The quotient is in bohr, so the listing can compare it directly with distances taken from the
  // coordinates.
  return mol_atomic_radius(Z) / kAngstromPerBohr;
}

void print_number(double v) {
  // Above 1 in size a value gets 8 significant digits, the # keeping trailing zeros (12.5 prints
  // as 12.500000); up to 1 it gets 7 decimals (0.5 prints as 0.5000000). The 10-character field
  // and its blank match the 11-character column numbers of out_print_matrix_columns.
  if (std::fabs(v) > 1)
    std::printf(" %#*.*g", 10, 8, v);
  else
    std::printf(" %*.*lf", 10, 7, v);
}

void print_complex_number(double v) {
  // A blank and 9 characters, so a real and imaginary pair fills the 20 characters of a heading in
  // out_print_complex_matrix_columns.
  if (std::fabs(v) > 1)
    std::printf(" %#9.7g", v);
  else
    std::printf(" %9.6lf", v);
}

}  // namespace

void out_print_atomic_coordinates(const int32_t* Z, const double* xyz, int32_t n,
                                  int32_t detail) {
  std::printf("\n Atomic Coordinates:\n");
  for (int32_t i = 0; i < n; ++i)
    std::printf(" %3d   %12.8lf %12.8lf %12.8lf\n", Z[i], xyz[3 * i] * kAngstromPerBohr,
                xyz[3 * i + 1] * kAngstromPerBohr, xyz[3 * i + 2] * kAngstromPerBohr);
  std::printf(" #\n");
  if (detail && n > 1) {
    int32_t counts[kLastElement + 1] = {};
    for (int32_t i = 0; i < n; ++i) ++counts[count_index(Z[i])];
    std::printf("  formula: ");
    // Elements come out in ascending atomic number, after the ghosts of entry 0 as "__"; a count
    // of 1 is not written.
    for (int32_t z = 0; z <= kLastElement; ++z) {
      if (counts[z] == 0) continue;
      std::printf("%s", z == 0 ? "__" : mol_element_symbol(z));
      if (counts[z] != 1) std::printf("%d", counts[z]);
    }
    std::printf("\n");

    // Labels: symbol of abs(Z) and the running number within that element.
    int32_t running[kLastElement + 1] = {};
    std::string* labels = new std::string[n];
    for (int32_t i = 0; i < n; ++i) {
      // The sign is dropped here, unlike in the formula, so a ghost shares the symbol and the
      // numbering of real atoms of its element: 8, -8, 8 are numbered 1, 2, 3.
      int32_t z = count_index(Z[i] < 0 ? -Z[i] : Z[i]);
      char text[32];
      std::snprintf(text, sizeof text, "%s%d", mol_element_symbol(z), ++running[z]);
      labels[i] = std::string(text).substr(0, 7);
    }
    std::printf("  internuclear distances:");
    double largest = 0.0;
    for (int32_t j = 0; j < n; ++j) {
      std::printf("\n  %-5s |", labels[j].c_str());
      const double Rj = listing_radius(Z[j]);
      int32_t listed = 0;
      for (int32_t k = 0; k < n; ++k) {
        if (k == j) continue;
        const double r = distance(xyz + 3 * j, xyz + 3 * k);
        // Taken before the radius filter, so the largest distance covers all pairs and not just
        // those listed.
        if (r > largest) largest = r;
        const double Rk = listing_radius(Z[k]);
        const double sum = Rj + Rk;
        // The sum of the radii plus their harmonic mean: radii 1 and 3 give 4 + 6 / 4 = 5.5. If
        // one radius is 0 the limit is the other radius; if both are, the limit is 0, nothing is
        // listed, and the division by zero is avoided.
        const double limit = sum > 0 ? sum + 2.0 * Rj * Rk / sum : 0.0;
        if (!(r < limit)) continue;
        // A continuation line begins after four entries, so the fifth neighbour opens the second
        // line.
        std::printf("%s%-5s: %7.5lf", listed > 0 && listed % 4 == 0 ? "\n        |  " : "  ",
                    labels[k].c_str(), r * kAngstromPerBohr);
        ++listed;
      }
    }
    delete[] labels;
    std::printf("\n");
    std::printf("     largest = %10.5lf\n", largest * kAngstromPerBohr);
  }
  std::printf("\n");
  std::fflush(stdout);
}

void out_print_coordinates_with_points(std::FILE* file, const int32_t* Z, const double* atoms,
                                       const double* points, const double* values,
                                       int32_t natoms, int32_t npoints) {
  std::fprintf(file, "\n Atomic Coordinates:\n");
  for (int32_t i = 0; i < natoms; ++i)
    std::fprintf(file, " %3d %12.8lf %12.8lf %12.8lf\n", Z[i], atoms[3 * i] * kAngstromPerBohr,
                 atoms[3 * i + 1] * kAngstromPerBohr, atoms[3 * i + 2] * kAngstromPerBohr);
  // The points continue the atom list under number 0, and one " #" line closes both.
  for (int32_t i = 0; i < npoints; ++i)
    std::fprintf(file, " %3d %12.8lf %12.8lf %12.8lf u=%13.10lf\n", 0,
                 points[3 * i] * kAngstromPerBohr, points[3 * i + 1] * kAngstromPerBohr,
                 points[3 * i + 2] * kAngstromPerBohr, values[i]);
  std::fprintf(file, " #\n");
}

void out_print_internal_coordinates(const InternalCoordinate* list, int32_t count,
                                    int32_t columns, const InternalCoordinateColumn* column) {
  static const char* const kTypes[] = {"", "stretch", "bend", "torsion", "bend-1", "bend-2"};
  auto dashes = [columns]() {
    // These 31 characters match the fixed part of the heading and of the rows; a value column adds
    // 12 more.
    std::printf("\n ------------------------------");
    for (int32_t c = 0; c < columns; ++c) std::printf("------------");
  };
  std::printf("\n INTERNAL COORDINATES");
  dashes();
  std::printf("\n  No.  Type      i   j   k   l ");
  for (int32_t c = 0; c < columns; ++c) std::printf("%12s", column[c].title);
  dashes();
  for (int32_t q = 0; q < count; ++q) {
    const InternalCoordinate& ic = list[q];
    // A type outside 0 to 5 prints as "?" instead of reading past the table.
    const char* type = ic.type >= 0 && ic.type <= 5 ? kTypes[ic.type] : "?";
    // Atom indices are zero-based and print from 1; an index of -1 prints as 0.
    auto atom = [](int32_t a) { return a == -1 ? 0 : a + 1; };
    std::printf("\n %4d %-7s %4d%4d%4d%4d ", q + 1, type, atom(ic.i), atom(ic.j), atom(ic.k),
                atom(ic.l));
    for (int32_t c = 0; c < columns; ++c) {
      double v = column[c].values[q];
      // Type 1 is a length; any other type is scaled as an angle, so pi prints as 180.000000.
      if (column[c].convert) v *= ic.type == 1 ? kAngstromPerBohr : kDegreesPerRadian;
      std::printf("%12.6lf", v);
    }
  }
  dashes();
  std::printf("\n");
  std::fflush(stdout);
}

void out_print_matrix_columns(const double* matrix, const double* values, int32_t rows,
                              int32_t columns) {
  for (int32_t first = 0; first < columns; first += 5) {
    // The last block takes what remains: 12 columns print as 1-5, 6-10 and 11-12.
    const int32_t last = first + 5 < columns ? first + 5 : columns;
    for (int32_t c = first; c < last; ++c) std::printf("%*d   ", 8, c + 1);
    std::printf("\n");
    if (values) {
      for (int32_t c = first; c < last; ++c) print_number(values[c]);
      std::printf("\n\n");
    }
    for (int32_t r = 0; r < rows; ++r) {
      // The index is formed in 64 bits, since c * rows can pass the 32-bit range for a large
      // matrix.
      for (int32_t c = first; c < last; ++c) print_number(matrix[static_cast<int64_t>(c) * rows + r]);
      std::printf("\n");
    }
    std::printf("\n");
  }
}

void out_print_complex_matrix_columns(const double* real, const double* imaginary,
                                      const double* values, int32_t rows, int32_t columns) {
  for (int32_t first = 0; first < columns; first += 4) {
    const int32_t last = first + 4 < columns ? first + 4 : columns;
    for (int32_t c = first; c < last; ++c) std::printf("      %6d        ", c + 1);
    std::printf("\n");
    if (values) {
      for (int32_t c = first; c < last; ++c) {
        std::printf("     ");
        print_complex_number(values[c]);
        std::printf("     ");
      }
      std::printf("\n\n");
    }
    for (int32_t r = 0; r < rows; ++r) {
      for (int32_t c = first; c < last; ++c) {
        print_complex_number(real[static_cast<int64_t>(c) * rows + r]);
        print_complex_number(imaginary[static_cast<int64_t>(c) * rows + r]);
      }
      std::printf("\n");
    }
    std::printf("\n");
  }
}

const char* mol_formula_string(const int32_t* Z, int32_t n) {
  // The static string owns the returned characters: the caller must not free them, and must copy
  // them to keep two formulas at once.
  static std::string text;
  int32_t counts[kLastElement + 1] = {};
  for (int32_t i = 0; i < n; ++i) ++counts[count_index(Z[i])];
  text.clear();
  for (int32_t z = 0; z <= kLastElement; ++z) {
    if (counts[z] == 0) continue;
    text += mol_element_symbol(z);
    if (counts[z] > 1) text += std::to_string(counts[z]);
  }
  return text.c_str();
}

void out_plot_points(const double* x, const double* y, int32_t n) {
  // A row has the frame in columns 0 and 64, the interior in 1 to 63 and a newline in 65; the one
  // extra character is the terminator.
  constexpr int kLines = 33, kWidth = 66;
  char picture[kLines * kWidth + 1];
  for (int line = 0; line < kLines; ++line) {
    char* row = picture + line * kWidth;
    const bool frame = line == 0 || line == kLines - 1;
    row[0] = frame ? ' ' : '|';
    for (int c = 1; c <= 63; ++c) row[c] = frame ? '-' : ' ';
    row[64] = frame ? ' ' : '|';
    row[65] = '\n';
  }
  picture[kLines * kWidth] = '\0';
  if (n > 0) {
    double xmin = x[0], xmax = x[0], ymin = y[0], ymax = y[0];
    for (int32_t k = 1; k < n; ++k) {
      // fmin and fmax return the other argument when one is NaN, so a NaN coordinate does not
      // spoil the range.
      xmin = std::fmin(xmin, x[k]);
      xmax = std::fmax(xmax, x[k]);
      ymin = std::fmin(ymin, y[k]);
      ymax = std::fmax(ymax, y[k]);
    }
    // A zero range puts every point at the low end of that axis.
    const double xr = xmax > xmin ? xmax - xmin : 1.0;
    const double yr = ymax > ymin ? ymax - ymin : 1.0;
    for (int32_t k = 0; k < n; ++k) {
      if (!std::isfinite(x[k]) || !std::isfinite(y[k])) continue;
      int line = 32 - static_cast<int>((y[k] - ymin) / yr * 32 + 0.5);
      int column = static_cast<int>((x[k] - xmin) / xr * 64 + 0.5);
      // Column 64 is allowed, so a point at xmax is drawn over the right frame; column 65 would
      // overwrite the newline.
      if (line < 0 || line >= kLines || column < 0 || column > 64) continue;
      picture[line * kWidth + column] = '*';
    }
  }
  std::printf("%s", picture);
}

}  // namespace kelvane
