// Restraint terms added after every evaluation: the confinement of chosen
// internal coordinates (a radial term that pulls the weighted deviation from
// the targets towards a radius, and a directional term that favours a chosen
// direction of that deviation) and the anchor of a group of atoms to a rigid
// copy of given target positions.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "geometry/internal.h"
#include "job/engine.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "molecule/icoord_kernels.h"
#include "molecule/molecule.h"
#include "molecule/output.h"
#include "molecule/quaternion.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr double kBohrPerAngstrom = 1.8897259885789233;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kCurrentValue = -1000.0;  // input target meaning "the value at the set-up"
// Targets, radii, force constants and weights beyond this size give restraint
// energies that are no longer numbers; the weights of the confinement metric
// cannot be negative.
constexpr double kMaxValue = 1.0e6;

int32_t read_int(const char* name) {
  int32_t value = 0;
  rec_read(name, 0, &value, sizeof value);
  return value;
}

void write_int(const char* name, int32_t value) { rec_write(name, 0, &value, sizeof value); }

void read_group_or_stop(const char* group, std::initializer_list<InputVariable> vars) {
  if (inp_read_group(stdin, group, vars) != 0) run_fatal_stop();
}

// Input unit of a value of a coordinate of this type: angstrom for a stretch,
// degrees otherwise.
double input_unit(int32_t type) { return type == 1 ? kBohrPerAngstrom : kRadiansPerDegree; }

// Stops the run unless every entry of the list (atoms counted from 0) is of a
// known type and uses atoms of the molecule only.
void check_coordinate_list(const InternalCoordinate* list, int32_t count, int32_t natom) {
  for (int32_t c = 0; c < count; ++c) {
    const InternalCoordinate& e = list[c];
    const int32_t atoms[4] = {e.i, e.j, e.k, e.l};
    const int32_t used = icoord_slot_count(e.type);
    bool ok = used > 0;
    for (int32_t s = 0; s < used; ++s) ok = ok && atoms[s] >= 0 && atoms[s] < natom;
    if (!ok) {
      std::printf("\n confine: coordinate %d (type %d, atoms %d %d %d %d) does not fit the "
                  "molecule of %d atoms\n",
                  c + 1, e.type, e.i + 1, e.j + 1, e.k + 1, e.l + 1, natom);
      run_fatal_stop();
    }
  }
}

// The coordinate group "confine": keys "k" (list, atoms from 1, ended by type
// 0), "m" (value columns M), "o" (M columns of L values, column after column),
// "h" (L weights) and "p" (three scalars into `p`, defaults kept). Returns L;
// for L > 0 `*list` (L + 1 entries, atoms from 0, ended by type 0) and
// `*values` (L M values in bohr and radians, then L weights) are new pool
// blocks, the list first. The first column's value -1000 becomes the
// coordinate's value at `xyz`.
int32_t read_confine_group(const double* xyz, int32_t natom, int32_t* columns,
                           InternalCoordinate** list, double** values, double* p) {
  *columns = 0;
  *list = nullptr;
  *values = nullptr;
  // First pass: the list and the column count; the values are read over.
  const int32_t capacity = 3 * natom;  // entries
  auto* entries = mem_take<InternalCoordinate>(capacity + 1);
  std::memset(entries, 0, sizeof(InternalCoordinate) * (capacity + 1));
  int32_t m = 1;
  read_group_or_stop("confine", {{"k", 1, 5 * capacity, entries},
                                 {"m", 1, 1, &m},
                                 {"p", 2, 3, nullptr, -kMaxValue, kMaxValue},
                                 {"o", 2, 3 * natom, nullptr, -kMaxValue, kMaxValue},
                                 {"h", 2, 3 * natom, nullptr, 0, kMaxValue}});
  int32_t L = 0;
  while (L < capacity && entries[L].type != 0) ++L;
  if (L == 0 || m < 1) {
    mem_release(entries);
    return 0;
  }
  // Second pass: the values (the first column defaulting to -1000, the
  // others to 0), the weights (0) and the scalars.
  const int64_t count = static_cast<int64_t>(L) * m;
  double* block = mem_take<double>(count + 2 * static_cast<int64_t>(L));
  double* o = block;
  double* h = block + count;
  double* current = h + L;
  for (int64_t i = 0; i < count; ++i) o[i] = i < L ? kCurrentValue : 0.0;
  for (int32_t i = 0; i < L; ++i) h[i] = 0.0;
  read_group_or_stop("confine", {{"k", 1, 5 * capacity, entries},
                                 {"m", 1, 1, &m},
                                 {"p", 2, 3, p, -kMaxValue, kMaxValue},
                                 {"o", 2, static_cast<int32_t>(count), o, -kMaxValue, kMaxValue},
                                 {"h", 2, L, h, 0, kMaxValue}});
  entries[L] = InternalCoordinate{0, 0, 0, 0, 0};
  for (int32_t c = 0; c < L; ++c) {
    entries[c].i -= 1;
    entries[c].j -= 1;
    entries[c].k -= 1;
    entries[c].l -= 1;
  }
  check_coordinate_list(entries, L, natom);
  icoord_evaluate(current, nullptr, nullptr, xyz, entries);
  for (int32_t c = 0; c < L; ++c) {
    const double unit = input_unit(entries[c].type);
    o[c] = o[c] == kCurrentValue ? current[c] : o[c] * unit;
    for (int32_t k = 1; k < m; ++k) o[c + static_cast<int64_t>(k) * L] *= unit;
  }
  *columns = m;
  *list = entries;
  *values = block;
  return L;
}

// Terms of the confinement energy as functions of R (the weighted squared
// deviation) and w (the deviation along the direction): the energy and its
// partial derivatives.
struct ConfinementTerms {
  double E = 0, ER = 0, Ew = 0, ERR = 0, ERw = 0;
};

// p0 > 0: p1 p0 (z - p0)^2 / z with z = sqrt(R); p0 <= 0: p1 R / 2. With M >= 2
// and a direction: p2 (1 - w / z). At z = 0 (no deviation, as with the
// default targets or zero weights) the terms that divide by z contribute
// nothing.
ConfinementTerms confinement_terms(double R, double w, const double* p, bool directional) {
  ConfinementTerms t;
  const double z = std::sqrt(R);
  const double p0 = p[0], p1 = p[1], p2 = p[2];
  if (p0 > 0.0) {
    if (z > 0.0) {
      t.E = p1 * p0 * (z - p0) * (z - p0) / z;
      t.ER = (0.5 - p0 * p0 / (2.0 * R)) * p1 * p0 / z;
      t.ERR = (0.75 * p0 * p0 / R - 0.25) * p1 * p0 / (z * R);
    }
  } else {
    t.E = p1 * R / 2.0;
    t.ER = p1 / 2.0;
  }
  if (directional && z > 0.0) {
    t.E += p2 * (1.0 - w / z);
    t.ER += p2 * w / (2.0 * z * R);
    t.Ew = -p2 / z;
    t.ERR += -0.75 * p2 * w / (z * R * R);
    t.ERw = p2 / (2.0 * z * R);
  }
  return t;
}

}  // namespace

void job_read_restraint_groups() {
  if (!run_state.master) return;
  Molecule* mol = mol_read(0, "Molecule");
  const int32_t natom = mol->natom;

  // Confinement.
  double p[3] = {0.0, 1.0, 0.0};
  int32_t M = 0;
  InternalCoordinate* list = nullptr;
  double* values = nullptr;
  const int32_t L = read_confine_group(mol->xyz, natom, &M, &list, &values, p);
  write_int("confine.L", L);
  write_int("confine.M", M);
  if (L > 0) {
    const double* h = values + static_cast<int64_t>(L) * M;
    rec_write("confine.k", 0, list, static_cast<int64_t>(L + 1) * sizeof(InternalCoordinate));
    rec_write("confine.o", 0, values, 8 * static_cast<int64_t>(L) * M);
    rec_write("confine.h", 0, h, 8 * static_cast<int64_t>(L));
    rec_write("confine.p", 0, p, sizeof p);
    rec_allocate("confine.r", 8 * static_cast<int64_t>(L));
    rec_allocate("confine.g", 8 * static_cast<int64_t>(L));
    std::printf("\n p=%12.8lf,%12.8lf,%12.8lf\n", p[0], p[1], p[2]);
    const InternalCoordinateColumn columns[3] = {
        {"h", h, 0}, {"o", values, 1}, {"t", values + L, 1}};
    out_print_internal_coordinates(list, L, (M < 2 ? M : 2) + 1, columns);
    mem_release(list);
  }

  // Anchor: atom numbers 1 to N, targets 0, weights 0, unit angstrom.
  int32_t* atoms = mem_take<int32_t>(natom);
  double* targets = mem_take<double>(4 * static_cast<int64_t>(natom));
  double* weights = targets + 3 * static_cast<int64_t>(natom);
  for (int32_t a = 0; a < natom; ++a) {
    atoms[a] = a + 1;
    weights[a] = 0.0;
  }
  for (int32_t i = 0; i < 3 * natom; ++i) targets[i] = 0.0;
  char unit[128] = "a";
  read_group_or_stop("anchor", {{"k", 1, natom, atoms},
                                {"o", 2, 3 * natom, targets, -kMaxValue, kMaxValue},
                                {"h", 2, natom, weights, -kMaxValue, kMaxValue},
                                {"u", 0, sizeof unit, unit}});
  // The anchored atoms: the leading entries with an atom number and a
  // positive weight.
  int32_t n = 0;
  while (n < natom && atoms[n] >= 1 && weights[n] > 0.0) {
    if (atoms[n] > natom) {
      std::printf("\n anchor: atom %d? (the molecule has %d atoms)\n", atoms[n], natom);
      run_fatal_stop();
    }
    atoms[n] -= 1;
    ++n;
  }
  if (unit[0] == 'a' || unit[0] == 'A')
    for (int32_t i = 0; i < 3 * n; ++i) targets[i] *= kBohrPerAngstrom;
  write_int("anchor.N", n);
  if (n > 0) {
    rec_write("anchor.k", 0, atoms, 4 * static_cast<int64_t>(n));
    rec_write("anchor.o", 0, targets, 24 * static_cast<int64_t>(n));
    rec_write("anchor.h", 0, weights, 8 * static_cast<int64_t>(n));
    std::printf("\n anchor: n=%d\n", n);
  }
  mem_release(targets);
  mem_release(atoms);
  mem_release(mol);
}

void job_add_confinement(const char* molecule, const char* energy, const char* gradient,
                         const char* hessian, const char* list_name, const char* values_name,
                         const char* weights_name, const char* current_name,
                         const char* gradient_values, const char* parameters_name,
                         const char* count_name, const char* columns_name, int32_t level,
                         int32_t print) {
  (void)gradient_values;  // declared by the set-up, not written here
  if (!run_state.master) return;
  const int32_t L = read_int(count_name);
  const int32_t M = read_int(columns_name);
  if (L < 1 || M < 1) return;
  Molecule* mol = mol_read(0, molecule);
  const int32_t n3 = 3 * mol->natom;
  const int64_t packed = static_cast<int64_t>(n3) * (n3 + 1) / 2;

  auto* list = mem_take<InternalCoordinate>(L + 1);
  rec_read(list_name, 0, list, static_cast<int64_t>(L + 1) * sizeof(InternalCoordinate));

  // One block for every working array.
  const int64_t LM = static_cast<int64_t>(L) * M;
  const int64_t size = LM + 6 * static_cast<int64_t>(L) + 4 + 3 * static_cast<int64_t>(n3) +
                       (level >= 1 ? n3 + kBMatrixBlock * static_cast<int64_t>(L) : 0) +
                       (level >= 2 ? packed + kCurvatureBlock * static_cast<int64_t>(L) : 0);
  double* block = mem_take<double>(size);
  double* o = block;         // LM: targets, then the direction column
  double* h = o + LM;        // L weights
  double* q = h + L;         // L current values
  double* d = q + L;         // L deviations
  double* v = d + L;         // L normalised direction
  double* a = v + L;         // L: 2 h d, then the curvature weights lambda
  double* s = a + L;         // L: metric weights
  double* p = s + L;         // 3 parameters
  double* e = p + 3;         // 1 energy
  double* gR = e + 1;        // 3N
  double* gw = gR + n3;      // 3N
  double* g = gw + n3;       // 3N gradient (level >= 1)
  double* B = g + n3;        // 12 L first-derivative blocks (level >= 1)
  double* H = B + (level >= 1 ? kBMatrixBlock * static_cast<int64_t>(L) : 0);  // packed Hessian
  double* C = H + (level >= 2 ? packed : 0);  // 78 L curvature blocks (level >= 2)

  rec_read(values_name, 0, o, 8 * LM);
  rec_read(weights_name, 0, h, 8 * static_cast<int64_t>(L));
  rec_read(parameters_name, 0, p, 24);
  rec_read(energy, 0, e, 8);
  if (level >= 1) rec_read(gradient, 0, g, 8 * static_cast<int64_t>(n3));
  if (level >= 2) rec_read(hessian, 0, H, 8 * packed);

  // The direction column normalised in the metric of the weights; without a
  // direction (all h c = 0) there is no directional term.
  bool directional = false;
  for (int32_t i = 0; i < L; ++i) v[i] = 0.0;
  if (M >= 2) {
    const double* c = o + L;
    double norm = 0.0;
    for (int32_t i = 0; i < L; ++i) norm += h[i] * c[i] * c[i];
    if (norm > 0.0) {
      directional = true;
      const double root = std::sqrt(norm);
      for (int32_t i = 0; i < L; ++i) v[i] = h[i] * c[i] / root;
    }
  }

  icoord_evaluate(q, level >= 1 ? B : nullptr, level >= 2 ? C : nullptr, mol->xyz, list);
  for (int32_t i = 0; i < L; ++i) d[i] = q[i] - o[i];
  icoord_wrap_torsions(d, list);
  double R = 0.0, w = 0.0;
  for (int32_t i = 0; i < L; ++i) R += h[i] * d[i] * d[i];
  for (int32_t i = 0; i < L; ++i) w += d[i] * v[i];
  const double z = std::sqrt(R);
  const ConfinementTerms t = confinement_terms(R, w, p, directional);
  e[0] += t.E;
  rec_write(energy, 0, e, 8);

  if (level >= 1) {
    for (int32_t k = 0; k < n3; ++k) gR[k] = gw[k] = 0.0;
    for (int32_t i = 0; i < L; ++i) a[i] = 2.0 * h[i] * d[i];
    icoord_bmatrix_product(B, gR, a, list, 1);
    icoord_bmatrix_product(B, gw, v, list, 1);
    for (int32_t k = 0; k < n3; ++k) g[k] += t.ER * gR[k] + t.Ew * gw[k];
    rec_write(gradient, 0, g, 8 * static_cast<int64_t>(n3));
  }
  if (level >= 2) {
    vec_rank_update(H, gR, gR, n3, n3, 0, t.ERR, 1.0);
    vec_rank_update(H, gR, gw, n3, n3, 0, 2.0 * t.ERw, 1.0);
    for (int32_t i = 0; i < L; ++i) s[i] = 2.0 * t.ER * h[i];
    icoord_cartesian_metric(H, B, B, s, list, n3, L, 0);
    for (int32_t i = 0; i < L; ++i) a[i] = 2.0 * t.ER * h[i] * d[i] + t.Ew * v[i];
    icoord_gradient_curvature(H, C, a, list, n3, L, 0);
    rec_write(hessian, 0, H, 8 * packed);
  }
  rec_write(current_name, 0, q, 8 * static_cast<int64_t>(L));

  if (print) {
    const double cosine = (M >= 2 && z > 0.0) ? w / z : 0.0;
    std::printf("\nz=%12.8lf t=%12.8lf e=%12.8lf\n", z, cosine, t.E);
    const InternalCoordinateColumn columns[2] = {{"r", q, 1}, {"s", d, 1}};
    out_print_internal_coordinates(list, L, 2, columns);
  }
  mem_release(block);
  mem_release(list);
  mem_release(mol);
}

void job_add_anchor(const char* molecule, const char* energy, const char* gradient,
                    const char* hessian, const char* atoms_name, const char* targets_name,
                    const char* weights_name, const char* count_name, int32_t level,
                    int32_t print) {
  (void)hessian;  // the anchor adds no second derivatives
  if (!run_state.master) return;
  const int32_t n = read_int(count_name);
  if (n <= 0) return;
  Molecule* mol = mol_read(0, molecule);
  const int32_t n3 = 3 * mol->natom;

  // One block: targets, positions, weights, both derivatives, the energy, the
  // gradient, then the atom numbers.
  const int64_t doubles = 15 * static_cast<int64_t>(n) + 1 + (level >= 1 ? n3 : 0);
  double* block = mem_take<double>(doubles + (n + 1) / 2);
  double* o = block;      // 3n targets
  double* y = o + 3 * n;  // 3n current positions
  double* hw = y + 3 * n; // n weights h, then h / 2
  double* dO = hw + n;    // 3n derivative by the targets
  double* dY = dO + 3 * n;// 3n derivative by the positions
  double* e = dY + 3 * n; // 1
  double* g = e + 1;      // 3N (level >= 1)
  auto* k = reinterpret_cast<int32_t*>(block + doubles);

  rec_read(atoms_name, 0, k, 4 * static_cast<int64_t>(n));
  rec_read(weights_name, 0, hw, 8 * static_cast<int64_t>(n));
  rec_read(targets_name, 0, o, 24 * static_cast<int64_t>(n));
  rec_read(energy, 0, e, 8);
  if (level >= 1) rec_read(gradient, 0, g, 8 * static_cast<int64_t>(n3));

  for (int32_t i = 0; i < n; ++i)
    for (int32_t c = 0; c < 3; ++c) y[3 * i + c] = mol->xyz[3 * k[i] + c];
  for (int32_t i = 0; i < n; ++i) hw[i] /= 2.0;
  double value = 0.0;
  rig_superpose_iterative(&value, dO, dY, o, y, hw, n, 0);

  e[0] += value;
  rec_write(energy, 0, e, 8);
  if (level >= 1) {
    for (int32_t i = 0; i < n; ++i)
      for (int32_t c = 0; c < 3; ++c) g[3 * k[i] + c] += dY[3 * i + c];
    rec_write(gradient, 0, g, 8 * static_cast<int64_t>(n3));
  }
  if (print) {
    double norm = 0.0;
    for (int32_t i = 0; i < 3 * n; ++i) norm += dY[i] * dY[i];
    std::printf("\n anchor: e=%10.8lf g=%10.8lf\n", value, std::sqrt(norm));
    std::printf(" g:\n");
    vec_print_matrix(dO, 3, n, 0);  // x, y and z components, one line each
  }
  mem_release(block);
  mem_release(mol);
}

}  // namespace kelvane
