// IM rigid-molecule model: poses, restraint, site-site terms and the
// parameter derivatives of the fit.
#include "fitting/im_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "linalg/damping.h"
#include "linalg/eigen.h"
#include "mm/im_data.h"
#include "molecule/molecule.h"
#include "molecule/quaternion.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Evaluates an energy model of rigid molecules and differentiates it by its parameters.
// par_im_energy sorts labelled atoms into instances, fits a rigid pose to each instance, adds a
// penalty for the atoms' misfit and places the sites by that pose; site pairs of different
// instances then add their interaction, and the site charges give the dipole and the point
// potentials. par_im_parameter_derivatives calls it repeatedly while it shifts the parameters
// inside the ImData itself, so that object is in flux during the call. mm_prepare_imdata has to
// run between a parameter change and the next energy.
constexpr int32_t kLabelWidth = 32;
constexpr double kStep = 1.0e-4;

[[noreturn]] void bad_label(int32_t atom, const char* label, const char* why) {
  std::printf("\n IM model: atom %d '%.*s': %s\n", atom + 1, kLabelWidth, label, why);
  run_fatal_stop();
}

// Sites of one instance in space.
void site_positions(double* out, const ImMoleculeType& t, const double* pose) {
  // A pose is seven numbers: the centre in 0-2, the quaternion in 3-6. R is row-major and turns
  // local coordinates into space before the centre is added.
  double R[9];
  rig_quat_to_matrix(R, pose + 3);
  for (int32_t m = 0; m < t.sites; ++m)
    for (int a = 0; a < 3; ++a)
      out[3 * m + a] = R[3 * a] * t.site_xyz[m][0] + R[3 * a + 1] * t.site_xyz[m][1] +
                       R[3 * a + 2] * t.site_xyz[m][2] + pose[a];
}

// Repulsion value of kind u of type ta with kind f of type tb.
double pair_value(const ImData* d, int32_t ta, int32_t u, int32_t tb, int32_t f) {
  // Within one type the table is symmetric and stored as a packed lower triangle, so the larger
  // kind must come first: kinds 1 and 2 give 2*3/2+1 = 4 in either order.
  if (ta == tb) {
    int32_t hi = std::max(u, f), lo = std::min(u, f);
    return d->pairs[ta * (ta + 1) / 2 + ta][hi * (hi + 1) / 2 + lo];
  }
  // Blocks of unlike types are stored once, with the higher type as rows. The kinds are swapped
  // together with the types, or the row and column of the table would be mixed up. Types 2 and 0
  // become 0 and 2 and read block 2*3/2+0 = 3.
  if (ta > tb) {
    std::swap(ta, tb);
    std::swap(u, f);
  }
  return d->pairs[tb * (tb + 1) / 2 + ta][f * d->types[ta].kinds + u];
}

double pair_energy(const ImData* d, int32_t ta, const double* sa, int32_t tb, const double* sb) {
  const ImMoleculeType &A = d->types[ta], &B = d->types[tb];
  double e = 0.0;
  for (int32_t j = 0; j < B.sites; ++j) {
    const int32_t f = B.site_kind[j];
    for (int32_t i = 0; i < A.sites; ++i) {
      const int32_t u = A.site_kind[i];
      double dx = sb[3 * j] - sa[3 * i], dy = sb[3 * j + 1] - sa[3 * i + 1], dz = sb[3 * j + 2] - sa[3 * i + 2];
      double r = std::sqrt(dx * dx + dy * dy + dz * dz);
      // The harmonic mean of the two exponents: 2 and 3 give 2*2*3/5 = 2.4. The same alpha drives
      // the charge damping, the dispersion damping and the repulsion.
      double alpha = 2.0 * A.a[u] * B.a[f] / (A.a[u] + B.a[f]);
      double ex = std::exp(-alpha * r);
      double r6 = r * r * r;
      r6 *= r6;
      e += A.c[u] * B.c[f] * (1.0 - ex) / r;
      e -= A.d[u] * B.d[f] * mm_eval_damping_value(alpha * r, 6) / r6;
      // The tabulated pair value is added to the product of the b coefficients, so a table entry
      // of zero leaves the plain product rule.
      e += (pair_value(d, ta, u, tb, f) + A.b[u] * B.b[f]) * ex;
    }
  }
  return e;
}

}  // namespace

// Turns the labels into instance lists in three steps: parse each label into a key, sort the keys,
// then check that every instance is one complete copy of its type. instance_atoms receives the
// original atom numbers, instance after instance, in the atom order of the type. Both outputs need
// room for n entries, as each atom may be an instance of its own.
int32_t par_im_group_atoms(int32_t* instance_type, int32_t* instance_atoms, const int32_t* z, const char* names,
                           const ImData* d, int32_t n) {
  struct Key {
    int32_t k, type, atom, index;
  };
  std::vector<Key> keys(n);
  int32_t largest = 0;
  for (int32_t i = 0; i < n; ++i) {
    // A label may fill all 32 characters without a terminator, hence the bounded length.
    std::string label(names + static_cast<int64_t>(i) * kLabelWidth,
                      strnlen(names + static_cast<int64_t>(i) * kLabelWidth, kLabelWidth));
    // The '#' is searched from the colon on, so one inside the type name is kept. "w:O#2" gives
    // type "w", atom "O" and instance 2.
    size_t colon = label.find(':'), hash = label.find('#', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || hash == std::string::npos)
      bad_label(i, label.c_str(), "not of the form type:atom#instance");
    std::string type = label.substr(0, colon), atom = label.substr(colon + 1, hash - colon - 1);
    int32_t t = -1;
    for (int32_t s = 0; s < d->count && t < 0; ++s)
      if (type == d->types[s].name) t = s;
    if (t < 0) bad_label(i, label.c_str(), "no such molecule type in the model");
    int32_t a = -1;
    for (int32_t s = 0; s < d->types[t].atoms && a < 0; ++s)
      if (atom == d->types[t].atom_type[s]) a = s;
    if (a < 0) bad_label(i, label.c_str(), "no such atom in the molecule type");
    // The sign of the atomic number is ignored in this comparison.
    if (std::abs(z[i]) != d->types[t].atomic_number[a])
      bad_label(i, label.c_str(), "the atomic number differs from the model's atom");
    char* end = nullptr;
    long k = std::strtol(label.c_str() + hash + 1, &end, 10);
    // The checks refuse an empty number, trailing characters and anything above n, since n atoms
    // cannot form more than n instances. This also bounds the value before it is narrowed to 32
    // bits.
    if (end == label.c_str() + hash + 1 || *end != '\0' || k < 1 || k > n)
      bad_label(i, label.c_str(), "the instance number is not a number from 1 to the atom count");
    keys[i] = {static_cast<int32_t>(k), t, a, i};
    largest = std::max(largest, static_cast<int32_t>(k));
  }
  // After sorting, an instance is a contiguous run whose atoms stand in type order, which the scan
  // below relies on.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) {
    if (x.k != y.k) return x.k < y.k;
    if (x.type != y.type) return x.type < y.type;
    return x.atom < y.atom;
  });
  int32_t at = 0;
  for (int32_t k = 1; k <= largest; ++k) {
    // A gap in the numbering shows up here as a key with a larger instance number.
    if (at >= n || keys[at].k != k) {
      std::printf("\n IM model: instance %d has no atoms (instances are numbered 1, 2, ... without gaps)\n", k);
      run_fatal_stop();
    }
    const int32_t t = keys[at].type, na = d->types[t].atoms;
    instance_type[k - 1] = t;
    for (int32_t a = 0; a < na; ++a, ++at) {
      // A missing or repeated atom breaks the expected sequence: atoms 0, 0, 2 fail at the second
      // key, where 1 is expected.
      if (at >= n || keys[at].k != k || keys[at].type != t || keys[at].atom != a) {
        std::printf("\n IM model: instance %d does not hold each of the %d atoms of type '%s' once\n", k, na,
                    d->types[t].name);
        run_fatal_stop();
      }
      instance_atoms[at] = keys[at].index;
    }
    // Keys left over in the run are a repeated last atom or atoms of another type.
    if (at < n && keys[at].k == k) {
      std::printf("\n IM model: instance %d has more atoms than its type '%s'\n", k, d->types[t].name);
      run_fatal_stop();
    }
  }
  return largest;
}

// Takes the unweighted mean of x as the centre and gets the rotation from an eigenvector of a 4x4
// matrix. Since the centre is used directly as translation, the reference atoms s should have
// their mean at the origin.
void par_im_fit_pose(double* pose, const double* x, const double* s, int32_t count) {
  double c[3] = {0, 0, 0};
  for (int32_t i = 0; i < count; ++i)
    for (int a = 0; a < 3; ++a) c[a] += x[3 * i + a] / count;
  double M[9] = {};
  // s needs no centring for this sum: the deviations x - c add up to zero, so a constant shift of
  // s drops out.
  for (int32_t i = 0; i < count; ++i)
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) M[3 * a + b] += (x[3 * i + a] - c[a]) * s[3 * i + b];
  double K[10], V[16], e[4];
  rig_quat_fit_matrix(K, M);
  la_jacobi_eigen(K, V, e, 4, 0);
  // q and -q are the same rotation; the sign is chosen so that the last component, w, is not
  // negative.
  double sign = V[15] < 0.0 ? -1.0 : 1.0;
  for (int a = 0; a < 3; ++a) pose[a] = c[a];
  for (int a = 0; a < 4; ++a) pose[3 + a] = sign * V[12 + a];
}

void par_im_energy(double* energy, double* dipole, double* e2r6, double* point_values, const double* points,
                   const double* xyz, const int32_t* z, const char* names, const ImData* d, int32_t n, int32_t p) {
  std::vector<int32_t> types(n > 0 ? n : 1), atoms(n > 0 ? n : 1);
  const int32_t instances = n > 0 ? par_im_group_atoms(types.data(), atoms.data(), z, names, d, n) : 0;
  std::vector<double> poses(7 * static_cast<size_t>(instances));
  std::vector<int32_t> first(instances + 1, 0);
  std::vector<double> sites(3 * kImMaxSites * static_cast<size_t>(instances));
  double e = 0.0;
  for (int32_t k = 0; k < instances; ++k) {
    const ImMoleculeType& t = d->types[types[k]];
    // Running start of each instance in the atom list: types with 3 and 1 atoms give 0, 3, 4.
    first[k + 1] = first[k] + t.atoms;
    double x[3 * kImMaxAtoms];
    for (int32_t i = 0; i < t.atoms; ++i)
      for (int a = 0; a < 3; ++a) x[3 * i + a] = xyz[3 * atoms[first[k] + i] + a];
    double* pose = &poses[7 * k];
    par_im_fit_pose(pose, x, &t.atom_xyz[0][0], t.atoms);
    // Type energy and the restraint to the posed reference atoms.
    double R[9], restraint = 0.0;
    rig_quat_to_matrix(R, pose + 3);
    for (int32_t i = 0; i < t.atoms; ++i)
      for (int a = 0; a < 3; ++a) {
        double ref = R[3 * a] * t.atom_xyz[i][0] + R[3 * a + 1] * t.atom_xyz[i][1] + R[3 * a + 2] * t.atom_xyz[i][2] +
                     pose[a];
        double dev = x[3 * i + a] - ref;
        restraint += dev * dev;
      }
    e += t.e + t.h * restraint;
    site_positions(&sites[3 * kImMaxSites * static_cast<size_t>(k)], t, pose);
  }
  // Distinct instances meet once, with a < b; sites of one instance do not interact with each
  // other.
  for (int32_t b = 0; b < instances; ++b)
    for (int32_t a = 0; a < b; ++a)
      e += pair_energy(d, types[a], &sites[3 * kImMaxSites * static_cast<size_t>(a)], types[b],
                       &sites[3 * kImMaxSites * static_cast<size_t>(b)]);
  *energy = e;
  double mu[3] = {0, 0, 0}, c6 = 0.0;
  // The values are accumulated below, so they start from zero here.
  if (point_values)
    for (int32_t q = 0; q < p; ++q) point_values[q] = 0.0;
  for (int32_t k = 0; k < instances; ++k) {
    const ImMoleculeType& t = d->types[types[k]];
    const double* s = &sites[3 * kImMaxSites * static_cast<size_t>(k)];
    for (int32_t m = 0; m < t.sites; ++m) {
      const double c = t.c[t.site_kind[m]];
      for (int a = 0; a < 3; ++a) mu[a] += c * s[3 * m + a];
      c6 += t.d[t.site_kind[m]];
      if (!point_values) continue;
      for (int32_t q = 0; q < p; ++q) {
        double dx = points[3 * q] - s[3 * m], dy = points[3 * q + 1] - s[3 * m + 1],
               dz = points[3 * q + 2] - s[3 * m + 2];
        point_values[q] += c / std::sqrt(dx * dx + dy * dy + dz * dz);
      }
    }
  }
  if (dipole)
    for (int a = 0; a < 3; ++a) dipole[a] = mu[a];
  if (e2r6) *e2r6 = c6;
}

// Writes the values at the current parameters, then, if rows is given, one column per active
// parameter from two further energies each. The parameters are shifted through their addresses, so
// d must be the object those addresses point into. values.energy is required, as is rows->energy
// when rows is given.
void par_im_parameter_derivatives(const FitBlocks& values, const FitBlocks* rows, const Molecule* m, ImData* d,
                                  const ParameterEntry* entries, const int32_t* indices, const int32_t* offsets,
                                  const int32_t* members, const int32_t* active, int32_t na, const double* points,
                                  int32_t p, int32_t kind) {
  const int32_t n = m->natom;
  auto evaluate = [&](double* out) {
    // out: energy, dipole 3, e2r6, then the P point values.
    mm_prepare_imdata(d);
    par_im_energy(&out[0], &out[1], &out[4], &out[5], points, m->xyz, m->atomic_number, m->type_name, d, n, p);
  };
  std::vector<double> v(5 + static_cast<size_t>(p)), plus(v.size()), minus(v.size());
  evaluate(v.data());
  *values.energy = v[0];
  if (values.electric) {
    // Entries 3 to 8 of the electric block, the polarizability, are left untouched here.
    for (int a = 0; a < 3; ++a) values.electric[a] = v[1 + a];
    values.electric[9] = v[4];
  }
  if (values.points)
    for (int32_t q = 0; q < p; ++q) values.points[q] = v[5 + q];
  if (!rows) return;

  const int64_t n3 = 3 * static_cast<int64_t>(n), pp = p;
  const struct {
    double* row;
    int64_t length;
  } blocks[] = {{rows->energy, 1},
                {rows->gradient, n3},
                {rows->dipole_derivatives, 3 * n3},
                {rows->hessian, n3 * (n3 + 1) / 2},
                {rows->electric, 10},
                {rows->points, pp},
                {kind == 2 ? rows->point_matrix : nullptr, pp * (pp + 1) / 2},
                {rows->multipoles, 16 * static_cast<int64_t>(n)},
                {rows->bond_orders, static_cast<int64_t>(n) * (n - 1) / 2}};
  // Blocks the model does not provide must still read as zero derivatives, so they are cleared for
  // all na columns.
  for (const auto& b : blocks)
    if (b.row) std::memset(b.row, 0, sizeof(double) * b.length * na);
  for (int32_t j = 0; j < na; ++j) {
    const int32_t parameter = active[j];
    auto move = [&](double factor) {
      // One parameter may stand for several entries; those with an index that is not positive move
      // in the opposite direction.
      for (int32_t k = offsets[parameter]; k < offsets[parameter + 1]; ++k) {
        const int32_t entry = members[k];
        *entries[entry].address += (indices[entry] > 0 ? kStep : -kStep) * factor;
      }
    };
    // The shifts +1, -2, +1 visit both sides and return to the start, up to rounding.
    move(1.0);
    evaluate(plus.data());
    move(-2.0);
    evaluate(minus.data());
    move(1.0);
    // The factor is 1/(2 kStep) = 5000: energies of 1.0003 and 0.9999 give a derivative of 2.
    auto derivative = [&](int32_t i) { return (plus[i] - minus[i]) * (0.5 / kStep); };
    rows->energy[j] = derivative(0);
    if (rows->electric) {
      for (int a = 0; a < 3; ++a) rows->electric[static_cast<int64_t>(a) * na + j] = derivative(1 + a);
      rows->electric[9 * static_cast<int64_t>(na) + j] = derivative(4);
    }
    if (rows->points)
      for (int32_t q = 0; q < p; ++q) rows->points[static_cast<int64_t>(q) * na + j] = derivative(5 + q);
  }
  // The last preparation saw the minus side of the last parameter, so it is repeated for the
  // restored values.
  mm_prepare_imdata(d);
}

}  // namespace kelvane
