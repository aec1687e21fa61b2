// Per-atom routines of the MM electrostatics: reach radii, charge-dependent
// polarisabilities, dipole sums, conversions between fields and degree-1
// components, interaction matrices with external points, and the print of
// charges and multipoles.
#include <cmath>
#include <cstdio>

#include "mm/mm_data.h"
#include "mm/mm_kernels.h"

namespace kelvane {

namespace {

// Turns the parameter rows of the atom classes into radii and polarisability tensors, and converts
// between charges, fields, dipoles and multipole components. Atoms with a positive flag or degree
// are packed one after another, so several routines walk one counter over all atoms and another
// over the packed entries; calls that share an array must use the same flags and degrees. Degree-1
// components are ordered z, x, y and differ from the Cartesian dipole by the factor kSqrt3.
// mm_apply_polarizability and the add routines accumulate into arrays that the caller has
// initialised.
constexpr double kSqrt3 = 1.7320508075688772;

}  // namespace

// Null stands for three cases alike: a group outside 0..G-1, a kind with no rows, and a class
// without a row of this kind. Test the result before reading columns from it.
const double* mm_class_row(const MmData* mmdata, int32_t kind, int32_t group) {
  if (group < 0 || group >= mmdata->G || mmdata->rows[kind] <= 0) return nullptr;
  const int32_t row = mm_lookup(mmdata, kind)[group];
  if (row < 0) return nullptr;
  return reinterpret_cast<const double*>(mm_row(mmdata, kind, row));
}

// A row holds its doubles first and its integers straight after them. The kind must be the one the
// row was taken from, or the integers are read from the wrong offset.
const int32_t* mm_row_integers(const MmData* /*mmdata*/, int32_t kind, const double* row) {
  return reinterpret_cast<const int32_t*>(row + mm_term_kind(nullptr, kind)->doubles);
}

int32_t mm_atom_radii(double* radii, const int32_t* classes, const MmData* mmdata, int32_t n) {
  int32_t status = 0;
  for (int32_t i = 0; i < n; ++i) {
    const double* fa = mm_class_row(mmdata, kMmRowFa, classes[i]);
    // The return values do not overlap: -2 - i names the first atom without a row (atom 3 gives
    // -5) and leaves the later radii unset, -1 reports a radius below 0.5 with all radii filled,
    // and 0 is success.
    if (!fa) return -2 - i;
    radii[i] = 0.5 * fa[5];
    if (radii[i] < 0.5) status = -1;
  }
  return status;
}

void mm_polarizability_scalar(double* out, double x, double a, double cq, double b, int32_t form) {
  if (form == 0) {
    out[0] = a;
    out[1] = out[2] = 0.0;
  } else if (form == 1) {
    out[0] = a * (1.0 - x / cq);
    out[1] = -a / cq;
    out[2] = 0.0;
  } else {
    // Each derivative is built from the one before it. With a = 2, cq = 4, b = 2, x = 2: u = 0.5,
    // value 0.5, first derivative -0.5, second 0.25. u must not be zero, as both derivatives
    // divide by it, and must be positive when b is fractional.
    const double u = 1.0 - x / cq;
    out[0] = a * std::pow(u, b);
    out[1] = -(1.0 / cq) * b * out[0] / u;
    out[2] = -(1.0 / cq) * (b - 1.0) * out[1] / u;
  }
}

namespace {

// The packed order is xx, xy, yy, xz, yz, zz, so the diagonal sits at 0, 2 and 5; tensor_times
// reads the same layout.
void isotropic(double* t, double a) {
  t[0] = a;
  t[1] = 0.0;
  t[2] = a;
  t[3] = 0.0;
  t[4] = 0.0;
  t[5] = a;
}

}  // namespace

int32_t mm_polarizability_tensors(double* alpha, double* first, double* second, const double* x,
                                  const int32_t* classes, const int32_t* flags,
                                  const MmData* mmdata, int32_t n) {
  // i counts flagged atoms while j runs over all atoms. With flags 1, 0, 1 the tensor of atom 2 is
  // stored at alpha + 6, not at alpha + 12.
  int32_t i = 0;
  for (int32_t j = 0; j < n; ++j) {
    if (flags[j] <= 0) continue;
    const double* pa = mm_class_row(mmdata, kMmRowPa, classes[j]);
    const double* qa = mm_class_row(mmdata, kMmRowQa, classes[j]);
    if (!pa || !qa) return -1 - j;
    const int32_t nh = mm_row_integers(mmdata, kMmRowPa, pa)[2];
    double v[3];
    mm_polarizability_scalar(v, x[j], pa[8] / 3.0, qa[0], pa[9], nh);
    isotropic(alpha + 6 * i, v[0]);
    if (first) isotropic(first + 6 * i, v[1]);
    if (second) isotropic(second + 6 * i, v[2]);
    ++i;
  }
  return 0;
}

namespace {

// y = a x for the packed symmetric tensor a.
void tensor_times(double* y, const double* a, const double* x) {
  y[0] = a[0] * x[0] + a[1] * x[1] + a[3] * x[2];
  y[1] = a[1] * x[0] + a[2] * x[1] + a[4] * x[2];
  y[2] = a[3] * x[0] + a[4] * x[1] + a[5] * x[2];
}

}  // namespace

void mm_apply_polarizability(const double* alpha, const double* F, const double* G, double* out,
                             const int32_t* flags, int32_t n, int32_t columns, int32_t mode,
                             double scale) {
  if (mode < 0) return;
  int32_t f = 0;
  for (int32_t j = 0; j < n; ++j) f += flags[j] > 0;
  const int64_t stride = 3 * static_cast<int64_t>(f);
  for (int32_t c = 0; c < columns; ++c) {
    int32_t i = 0;
    for (int32_t atom = 0; atom < n; ++atom) {
      if (flags[atom] <= 0) continue;
      double y[3];
      // A positive mode turns vectors into induced vectors: with G null, F has its own vectors for
      // each column; otherwise F is a single set and G weights it per column and atom. Mode 0
      // contracts each column of F with alpha times the vectors in G and yields one number per
      // atom, so there G must be given.
      if (mode > 0) {
        double* o = out + c * stride + 3 * i;
        if (!G) {
          tensor_times(y, alpha + 6 * i, F + c * stride + 3 * i);
          for (int k = 0; k < 3; ++k) o[k] += scale * y[k];
        } else {
          tensor_times(y, alpha + 6 * i, F + 3 * i);
          const double w = scale * G[static_cast<int64_t>(c) * n + atom];
          for (int k = 0; k < 3; ++k) o[k] += w * y[k];
        }
      } else {
        tensor_times(y, alpha + 6 * i, G + 3 * i);
        const double* Fc = F + c * stride + 3 * i;
        out[static_cast<int64_t>(c) * n + atom] += scale * (Fc[0] * y[0] + Fc[1] * y[1] + Fc[2] * y[2]);
      }
      ++i;
    }
  }
}

void mm_build_degree_diagonal(double* out, const double* alpha, int32_t L) {
  const int32_t m = mm_multipole_components(L);
  for (int64_t i = 0; i < static_cast<int64_t>(m) * m; ++i) out[i] = 0.0;
  // Degree l occupies the components l*l - 1 to (l + 1)^2 - 2, that is 0..2 for l = 1 and 3..7 for
  // l = 2, and all of them share alpha[l - 1].
  for (int32_t l = 1; l <= L; ++l)
    for (int32_t k = l * l - 1; k < (l + 1) * (l + 1) - 1; ++k) out[static_cast<int64_t>(k) * m + k] = alpha[l - 1];
}

void mm_split_coordinates(double* out, const double* positions, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) out[static_cast<int64_t>(c) * n + i] = positions[3 * i + c];
}

void mm_add_charge_dipole(double* dipole, const double* q, const double* positions, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) dipole[c] += q[i] * positions[3 * i + c];
}

void mm_add_scaled_vectors(double* out, const double* values, const double* v, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) out[3 * i + c] += values[i] * v[c];
}

void mm_add_diagonal_blocks(double* blocks, const double* values, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    blocks[9 * i] += values[i];
    blocks[9 * i + 4] += values[i];
    blocks[9 * i + 8] += values[i];
  }
}

void mm_field_to_dipole_matrix(double* out, const int32_t* degrees, int32_t m, int32_t n) {
  for (int64_t i = 0; i < 3 * static_cast<int64_t>(m); ++i) out[i] = 0.0;
  int32_t o = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (degrees[i] <= 0) continue;
    // The matrix is m by 3 with its columns stored one after another. The x, y and z columns have
    // their entries in rows o + 1, o + 2 and o, the order that mm_add_dipole_from_multipoles
    // reads.
    out[o + 1] = kSqrt3;
    out[m + o + 2] = kSqrt3;
    out[2 * m + o] = kSqrt3;
    o += mm_multipole_components(degrees[i]);
  }
}

void mm_add_dipole_from_multipoles(double* dipole, const double* M, const int32_t* degrees, int32_t n) {
  int32_t o = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (degrees[i] <= 0) continue;
    dipole[0] += kSqrt3 * M[o + 1];
    dipole[1] += kSqrt3 * M[o + 2];
    dipole[2] += kSqrt3 * M[o];
    o += mm_multipole_components(degrees[i]);
  }
}

void mm_inverse_distance_matrix(double* out, const double* positions, const double* points, int32_t n,
                                int32_t npoints) {
  // Order 0 makes the kernel write a single double. A higher order would overwrite the elements of
  // the atoms that follow.
  for (int32_t j = 0; j < npoints; ++j)
    for (int32_t i = 0; i < n; ++i) mm_kernel_coulomb(out + static_cast<int64_t>(j) * n + i, positions + 3 * i, points + 3 * j, 0);
}

void mm_multipole_point_matrix(double* out, const double* positions, const double* points,
                               const int32_t* degrees, int32_t n, int32_t npoints) {
  int64_t k = 0;
  for (int32_t j = 0; j < npoints; ++j)
    for (int32_t i = 0; i < n; ++i)
      for (int32_t l = 1; l <= degrees[i]; ++l) {
        mm_damped_multipole_interaction(out + k, positions + 3 * i, points + 3 * j, 0.0, 0.0, 0.0, 0, l, 0, 0);
        k += 2 * l + 1;
      }
}

void mm_print_charges_multipoles(const char (*names)[32], const int32_t* ids, const double* q,
                                 const double* M, const double* v, const double* s,
                                 const int32_t* degrees, const int32_t* flags, int32_t n) {
  auto name_of = [&](int32_t i, char* buffer) {
    for (int c = 0; c < 32; ++c) buffer[c] = names[i][c];
    buffer[32] = '\0';
    return buffer;
  };
  char name[33];
  std::printf(" q:\n");
  for (int32_t i = 0; i < n; ++i) {
    std::printf(" %3d %3d %-4s %9.6lf", i + 1, ids[i], name_of(i, name), q[i]);
    for (int32_t l = 1; l <= degrees[i]; ++l) {
      double norm = 0.0;
      for (int32_t m = 0; m < 2 * l + 1; ++m) {
        std::printf(" %7.4lf", *M);
        norm += *M * *M;
        ++M;
      }
      std::printf(" |%6.4lf|", std::sqrt(norm));
    }
    std::printf("\n");
    if (flags[i] > 0) {
      std::printf("%23s", "");
      for (int c = 0; c < 3; ++c) std::printf(" %7.4lf", v[c]);
      std::printf(" |%6.4lf|\n", std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
      // M and v are cursors, not arrays indexed by atom: M moves by the components printed, v by
      // three for flagged atoms only. Skipping or reordering atoms would shift the values of the
      // rest.
      v += 3;
    }
  }
  std::printf(" s:\n");
  for (int32_t i = 0; i < n; ++i) std::printf(" %3d %3d %-4s %9.6lf\n", i + 1, ids[i], name_of(i, name), s[i]);
}

}  // namespace kelvane
