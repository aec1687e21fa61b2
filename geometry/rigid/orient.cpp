// Task ORIENT: two molecules placed face to face over every pair of surface
// sites and every turn about the common axis, pushed together or apart until
// their FREP repulsion meets a target, equal configurations merged, and one
// PRESS input written per distinct configuration with list files that name
// them with their statistical weights.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/frep/frep.h"
#include "geometry/rigid/rigid.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "molecule/match.h"
#include "molecule/output.h"
#include "molecule/symmetry.h"
#include "runtime/file_names.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// rig_run_orient drives everything here: it reads the settings, reads each molecule in two passes,
// builds a frame per surface site and places the molecules site to site. Every configuration U
// owns one block of 3 * D coordinates in a single array, molecule 1 first, and the separation
// search moves the atoms inside that block. The merging step then keeps only indices U and counts,
// and the output step recovers the site and turn numbers from U by division. This chain fixes the
// index layout, so the loops that fill the array and the code that decodes U must change together.
constexpr double kBohrInAngstrom = 0.529177249;
constexpr int32_t kNameLimit = 1023;
constexpr int32_t kMaxMoment = 64;  // highest angular moment the site frames examine

// Coordinates, points and axes take three values per atom or site; frame takes nine per site,
// three rows of which the last is the axis. n and m must be known before the arrays are sized.
struct OrientMolecule {
  double energy = 0.0;
  int32_t n = 0, m = 0;
  std::vector<int32_t> z, order;
  std::vector<double> xyz, point, axis, frame;
};

// The initial values are the defaults of group "orient". lz[0] sets the number of turns and the
// length of the printed moment row, while lz[1] can only raise the highest order examined. e is
// the target of the repulsion sum and also the energy added to the PRESS target.
struct OrientSettings {
  int32_t lz[2] = {3, 5};
  int32_t nr = 0;
  double r[2] = {1.0, 4.0};
  double e = 0.015625;
  double amax = 0.0625;
  double d0 = 0.0001;
  char file[128] = {};
  char path[128] = {};
  char list[128] = {};
  char set[128] = {};
  char text[1025] = {};
  int32_t print = 1;
};

// First pass over the group: only the energy and the counts are stored, so that the caller can
// refuse bad counts before anything is sized by them.
void read_molecule(OrientMolecule* mol, const char* group) {
  if (inp_read_group(stdin, group,
                     {{"e", 2, 1, &mol->energy},
                      {"n", 1, 1, &mol->n},
                      {"m", 1, 1, &mol->m},
                      {"q", 1, 1, nullptr},
                      {"r", 2, 1, nullptr},
                      {"x", 2, 1, nullptr},
                      {"z", 2, 1, nullptr}}) != 0)
    run_fatal_stop();
}

// Second pass, valid only after read_molecule has set n and m, since every array length comes from
// them. The bounds on q keep each atomic number a valid index into the FREP table, which
// rig_orient_pair_sums reads without a check.
void read_molecule_fully(OrientMolecule* mol, const char* group) {
  mol->z.assign(mol->n, 0);
  mol->xyz.assign(3 * static_cast<size_t>(mol->n), 0.0);
  mol->point.assign(3 * static_cast<size_t>(mol->m), 0.0);
  mol->axis.assign(3 * static_cast<size_t>(mol->m), 0.0);
  mol->frame.assign(9 * static_cast<size_t>(mol->m), 0.0);
  mol->order.assign(mol->m, 0);
  if (inp_read_group(stdin, group,
                     {{"e", 2, 1, &mol->energy},
                      {"n", 1, 1, nullptr},
                      {"m", 1, 1, nullptr},
                      {"q", 1, mol->n, mol->z.data(), 0, kFrepTableLength - 1},
                      {"r", 2, 3 * mol->n, mol->xyz.data()},
                      {"x", 2, 3 * mol->m, mol->point.data()},
                      {"z", 2, 3 * mol->m, mol->axis.data()}}) != 0)
    run_fatal_stop();
}

// Site frames and symmetry orders of one molecule, with their printout.
void build_site_frames(OrientMolecule* mol, const char* title, double threshold, int32_t L,
                       int32_t orders, double* work) {
  // work must hold at least max(L, 1) values: each site overwrites it, and its first L entries are
  // printed before the next site reuses it.
  std::printf("%s\n", title);
  for (int32_t j = 0; j < mol->m; ++j) {
    mol->order[j] = mol_orient_about_axis(work, mol->frame.data() + 9 * j, mol->axis.data() + 3 * j,
                                          mol->point.data() + 3 * j, mol->xyz.data(), threshold,
                                          mol->n, orders);
    // The axis stays as read.
    for (int32_t a = 0; a < 3; ++a) mol->frame[9 * j + 6 + a] = mol->axis[3 * j + a];
    std::printf(" m=%d:", mol->order[j]);
    if (L > 0)
      vec_print_matrix(work, 1, L, 0);
    else
      std::printf("\n");
  }
}

// The file name of `format` for the given integers.
std::string orient_name(const char* key, const char* format, const int64_t* values, int32_t count) {
  // count must be 1 or 4, because the format check knows just the two patterns "d" and "dddd".
  FileNameValue v[4];
  for (int32_t i = 0; i < count; ++i) v[i] = fname_int(values[i]);
  return fname_make(key, format, count == 4 ? "dddd" : "d", v, count, kNameLimit);
}

// The path is itself a pattern with one text field that receives the name; an empty path leaves
// the name unchanged.
std::string through_path(const std::string& name, const char* path) {
  if (path[0] == '\0') return name;
  const FileNameValue v = fname_text(name.c_str());
  return fname_make("path", path, "s", &v, 1, kNameLimit);
}

}  // namespace

void rig_orient_print_sites(const int32_t* atomic_number, const double* xyz, const double* points,
                            const double* frames, const int32_t* orders, double a, int32_t natom,
                            int32_t nsite) {
  auto line = [](int32_t z, const double* p) {
    std::printf("  %2d   %12.8lf %12.8lf %12.8lf\n", z, p[0] * kBohrInAngstrom, p[1] * kBohrInAngstrom,
                p[2] * kBohrInAngstrom);
  };
  std::printf("\n Atomic Coordinates:\n");
  for (int32_t i = 0; i < natom; ++i) line(atomic_number[i], xyz + 3 * i);
  for (int32_t s = 0; s < nsite; ++s) {
    const double* p = points + 3 * s;
    const double* f = frames + 9 * s;
    line(0, p);
    // Row 2 of the frame is the axis. With a = 0.25 the tip lies 0.5 axis lengths from the site.
    const double tip[3] = {p[0] + 2 * a * f[6], p[1] + 2 * a * f[7], p[2] + 2 * a * f[8]};
    line(0, tip);
    // The ring shows the symmetry order: order 4 gives points at 0, 90, 180 and 270 degrees in the
    // plane of frame rows 0 and 1, and order 0 gives none.
    for (int32_t j = 0; j < orders[s]; ++j) {
      const double t = 2.0 * M_PI * j / orders[s];
      const double c = std::cos(t), sn = std::sin(t);
      double q[3];
      for (int32_t k = 0; k < 3; ++k) q[k] = p[k] + a * (c * f[k] + sn * f[3 + k]);
      line(0, q);
    }
  }
  std::printf(" #\n");
  std::fflush(stdout);
}

void rig_orient_write_molecule(std::FILE* stream, const int32_t* atomic_number, const double* xyz,
                               const char* set, int32_t n1, int32_t n2) {
  std::fprintf(stream, "$molecule\n un=b\n cart\n");
  if (set != nullptr && set[0] != '\0') std::fprintf(stream, " %s\n", set);
  for (int32_t i = 0; i < n1 + n2; ++i) {
    // The separator is written just before the first atom of molecule 2, so it does not appear
    // when n2 is 0.
    if (i == n1) std::fprintf(stream, "/\n");
    std::fprintf(stream, " %3d %12.8lf %12.8lf %12.8lf\n", atomic_number[i], xyz[3 * i], xyz[3 * i + 1],
                 xyz[3 * i + 2]);
  }
  std::fprintf(stream, "$end\n");
}

void rig_orient_pair_sums(double* sums, const double* A, const double* B, const int32_t* za,
                          const int32_t* zb, const double* table, int32_t na, int32_t nb) {
  double f = 0.0, g = 0.0, h = 0.0;
  for (int32_t a = 0; a < na; ++a)
    for (int32_t b = 0; b < nb; ++b) {
      double e, gt[3], ht[6];
      // The contact length of a pair is the mean of the two table entries: 3.0 and 4.0 give 3.5.
      // Index 2 of the gradient and index 5 of the packed second derivatives are the z and zz
      // parts.
      frep_pair_term(&e, gt, ht, A + 3 * a, B + 3 * b, 2.0, (table[za[a]] + table[zb[b]]) * 0.5, 2);
      f += e;
      g += gt[2];
      h += ht[5];
    }
  sums[0] = f;
  sums[1] = g;
  sums[2] = h;
}

// Newton search on the sum f along z. Only the relative displacement changes f, so sharing the
// step equally between A and B changes f by about g * step. A and B are changed in place and keep
// their last positions even when the search fails.
int32_t rig_orient_separation_search(double* separation, double* A, double* B, const int32_t* za,
                                     const int32_t* zb, const double* table, double target,
                                     double tolerance, double step_cap, double gradient_floor,
                                     int32_t na, int32_t nb, int32_t iterations, int32_t print) {
  double z = 0.0;
  bool converged = false;
  for (int32_t t = 0; t < iterations; ++t) {
    double s[3];
    rig_orient_pair_sums(s, A, B, za, zb, table, na, nb);
    // For a target of 0.015625, f = 0.010 and g = 0.01125 the step is 0.5. Where g is tiny or
    // negative, as with molecules far apart, the floor keeps the division finite and the sign that
    // of target - f; the cap then limits the resulting huge step.
    double step = (target - s[0]) / std::fmax(s[1], gradient_floor);
    if (std::fabs(step) > step_cap) step = step > 0.0 ? step_cap : -step_cap;
    const bool last = t == iterations - 1;
    const char marker = converged ? '*' : (last ? '?' : ':');
    if (print >= 2 || (print == 1 && marker != ':'))
      std::printf("it=%2d%c z=%11.8lf f=%10.8lf g=%10.8lf d=%11.8lf\n", t, marker, z, s[0], s[1], step);
    // Convergence is set after a move but acted on here, one pass later, so the line marked '*'
    // shows f and g at the final positions. If the last permitted pass converges, no such line
    // appears, yet the result is still 0.
    if (converged) break;
    for (int32_t a = 0; a < na; ++a) A[3 * a + 2] += 0.5 * step;
    for (int32_t b = 0; b < nb; ++b) B[3 * b + 2] -= 0.5 * step;
    // z counts B against A, so a positive step, which moves A up and B down, lowers it.
    z -= step;
    converged = std::fabs(step) <= tolerance;
  }
  *separation = z;
  return converged ? 0 : -1;
}

void rig_orient_place_molecule(double* out, const double* points, const double* origin,
                               const double* frame, double angle, int32_t count, int32_t flip) {
  double f[9];
  // The frame is copied because the same site frame serves many configurations and must not keep
  // the flip or the turn.
  std::memcpy(f, frame, sizeof f);
  // Negating two rows is a half turn about row 0, not a reflection, so the molecule keeps its
  // handedness. It sends the site axis to -z: for a unit axis, a point 2 along it from the origin
  // lands at (0, 0, -2) instead of (0, 0, 2).
  if (flip)
    for (int32_t k = 3; k < 9; ++k) f[k] = -f[k];
  vec_plane_rotation(f, f + 3, std::sin(angle), std::cos(angle), 3);
  for (int32_t i = 0; i < count; ++i) {
    const double d[3] = {points[3 * i] - origin[0], points[3 * i + 1] - origin[1],
                         points[3 * i + 2] - origin[2]};
    for (int32_t r = 0; r < 3; ++r)
      out[3 * i + r] = f[3 * r] * d[0] + f[3 * r + 1] * d[1] + f[3 * r + 2] * d[2];
  }
}

void rig_run_orient() {
  if (!run_state.master) return;
  OrientSettings o;
  if (inp_read_group(stdin, "orient",
                     {{"lz", 1, 2, o.lz, 0, kMaxMoment},
                      {"nr", 1, 1, &o.nr, 0, 1000},
                      {"r", 2, 2, o.r},
                      {"e", 2, 1, &o.e},
                      {"amax", 2, 1, &o.amax},
                      {"d0", 2, 1, &o.d0},
                      {"file", 0, 128, o.file},
                      {"path", 0, 128, o.path},
                      {"list", 0, 128, o.list},
                      {"set", 0, 128, o.set},
                      {"text", 0, 1025, o.text},
                      {"print", 1, 1, &o.print}}) != 0)
    run_fatal_stop();
  // The name patterns are checked before any search runs, so a wrong one stops the task early. The
  // four integers of "file" are the site of molecule 1, the site of molecule 2, the turn and a
  // series number.
  if (o.file[0] != '\0') fname_require_format("orient", "file", o.file, "dddd");
  if (o.path[0] != '\0') fname_require_format("orient", "path", o.path, "s");
  if (o.list[0] != '\0') fname_require_format("orient", "list", o.list, "d");
  // The text may carry input groups written with '%' in place of '$': "%abc %end" goes out as
  // "$abc $end". Every '%' is replaced, so none can reach the written files.
  for (char* c = o.text; *c; ++c)
    if (*c == '%') *c = '$';

  OrientMolecule m1, m2;
  read_molecule(&m1, "mol1");
  read_molecule(&m2, "mol2");
  const int32_t L = o.lz[0];
  std::printf("\n Orient: N=%d,%d M=%d,%d L=%d\n", m1.n, m2.n, m1.m, m2.m, L);
  std::printf(" e=%10.8lf\n\n", o.e);
  // This must come before the second pass, which sizes its arrays by these counts.
  if (m1.n <= 0 || m2.n <= 0 || m1.m <= 0 || m2.m <= 0)
    run_fatal_stop_printf("\n orient: \"mol1\" and \"mol2\" need positive atom and site counts (n, m)\n");
  read_molecule_fully(&m1, "mol1");
  read_molecule_fully(&m2, "mol2");

  const int32_t orders = std::max(L, o.lz[1]);
  // At least one element is allocated, so the buffer exists even when both lz values are 0.
  std::vector<double> work(orders > 0 ? orders : 1, 0.0);
  build_site_frames(&m1, " mol 1:", o.amax, L, orders, work.data());
  build_site_frames(&m2, " mol 2:", o.amax, L, orders, work.data());
  if (o.print > 1) {
    rig_orient_print_sites(m1.z.data(), m1.xyz.data(), m1.point.data(), m1.frame.data(), m1.order.data(),
                           0.25, m1.n, m1.m);
    rig_orient_print_sites(m2.z.data(), m2.xyz.data(), m2.point.data(), m2.frame.data(), m2.order.data(),
                           0.25, m2.n, m2.m);
  }

  FrepParameters table;
  if (frep_read_parameters(table.p, stdin, "frep", kFrepTableLength) != 0)
    run_fatal_stop_printf("\n orient: group \"frep\" gives no contact length\n");

  // K is the number of turns, k = 0 to L in equal parts of a full circle: the default L = 3 gives
  // 0, 90, 180 and 270 degrees.
  const int32_t N1 = m1.n, N2 = m2.n, D = N1 + N2, K = L + 1;
  // Computed in 64 bits, since W also scales the coordinate array: 5 and 4 sites with K = 4 give
  // 80 configurations of 3 * D values each.
  const int64_t W = static_cast<int64_t>(m1.m) * K * m2.m;
  // One list of atomic numbers serves every configuration, because all blocks hold the atoms in
  // the same order.
  std::vector<int32_t> Z(D);
  for (int32_t a = 0; a < N1; ++a) Z[a] = m1.z[a];
  for (int32_t b = 0; b < N2; ++b) Z[N1 + b] = m2.z[b];
  std::vector<double> conf(static_cast<size_t>(W) * 3 * D), separation(W);
  int32_t failed = 0;
  for (int32_t i = 0; i < m2.m; ++i)
    for (int32_t j = 0; j < m1.m; ++j)
      for (int32_t k = 0; k < K; ++k) {
        // k runs fastest, then j, then i. With m1.m = 5 and K = 4, i = 2, j = 3, k = 1 gives (2 *
        // 5 + 3) * 4 + 1 = 53.
        const int64_t U = (static_cast<int64_t>(i) * m1.m + j) * K + k;
        double* A = conf.data() + U * 3 * D;
        double* B = A + 3 * N1;
        // Only molecule 1 is turned, as the relative turn is what distinguishes configurations.
        // Both sites start at the origin with their axes along +z and -z. Both molecules are
        // placed afresh each time because the search has moved them in the previous block only.
        rig_orient_place_molecule(A, m1.xyz.data(), m1.point.data() + 3 * j, m1.frame.data() + 9 * j,
                                  2.0 * M_PI * k / K, N1, 0);
        rig_orient_place_molecule(B, m2.xyz.data(), m2.point.data() + 3 * i, m2.frame.data() + 9 * i, 0.0,
                                  N2, 1);
        // A failure is counted and the loop goes on, so one run reports on all configurations; any
        // failure then stops the task before a file is written.
        if (rig_orient_separation_search(&separation[U], A, B, m1.z.data(), m2.z.data(), table.p, o.e,
                                         1e-6, 0.5, 1e-8, N1, N2, 128, o.print) != 0)
          ++failed;
        if (o.print > 1) out_print_atomic_coordinates(Z.data(), A, D, 0);
      }
  if (failed > 0) {
    std::printf(" no=%d\n", -failed);
    run_fatal_stop();
  }

  // Distinct configurations, in the order of U.
  std::vector<int64_t> rep;
  // count[r] belongs to rep[r]. Each U either founds a class or raises one count, so the counts
  // add up to W and the weights to 1.
  std::vector<int32_t> count;
  for (int64_t U = 0; U < W; ++U) {
    const double* B = conf.data() + U * 3 * D;
    bool matched = false;
    // Only founders are compared, oldest first, and the first match ends the loop. The result can
    // therefore depend on the order of U when distances lie near d0.
    for (size_t r = 0; r < rep.size() && !matched; ++r) {
      const double* A = conf.data() + rep[r] * 3 * D;
      double d = rig_match_structures(nullptr, A, B, Z.data(), Z.data(), D, 0, o.d0);
      if (!(d > o.d0)) {
        matched = true;
      } else {
        d = rig_match_structures(nullptr, A, B, Z.data(), Z.data(), D, 1, o.d0);
        // The distance is negated for the printout only, so its sign tells which of the two
        // comparisons matched.
        if (!(d > o.d0)) matched = true, d = -d;
      }
      if (matched) {
        ++count[r];
        std::printf(" => %5d  (d=%11.8lf)\n", static_cast<int32_t>(r) + 1, d);
      }
    }
    if (!matched) {
      rep.push_back(U);
      count.push_back(1);
    }
  }
  std::printf(" unique: %d/%d\n", static_cast<int32_t>(rep.size()), static_cast<int32_t>(W));

  const double E12 = m1.energy + m2.energy;
  const bool has_file = o.file[0] != '\0', has_list = o.list[0] != '\0';
  std::FILE* main_list = stdout;
  std::string list0;
  // List number 0 names the PRESS inputs. Without a list pattern its lines go to standard output
  // among the others.
  if (has_list) {
    const int64_t zero = 0;
    list0 = orient_name("list", o.list, &zero, 1);
    main_list = fname_create(through_path(list0, o.path).c_str());
  }
  std::fprintf(main_list, "&e=%13.10lf\n", E12);
  for (size_t r = 0; r < rep.size(); ++r) {
    const int64_t U = rep[r];
    // The inverse of the index formula: U = 53 with K = 4 and m1.m = 5 gives k = 1, then 13, hence
    // j = 3 and i = 2. Names show sites from 1 and turns from 0, here 4, 3, 1.
    const int32_t k = static_cast<int32_t>(U % K);
    const int32_t j = static_cast<int32_t>((U / K) % m1.m);
    const int32_t i = static_cast<int32_t>((U / K) / m1.m);
    // The line stays open after " > " when files are written: the next output completes it, either
    // the list entry itself or, with a separate list, the full file name.
    std::printf("ijk=%3d,%3d,%2d m=%3d z=%10.7lf%s", j + 1, i + 1, k, count[r], separation[U],
                has_file ? " > " : "\n");
    if (!has_file) continue;
    const int64_t v[4] = {j + 1, i + 1, k, 0};
    std::string name = orient_name("file", o.file, v, 4);
    // Written before the path is applied, so lists hold bare names. A class of 6 among 80
    // configurations gets the weight 0.075.
    std::fprintf(main_list, "%s w*%17.15lf\n", name.c_str(), static_cast<double>(count[r]) / W);
    name = through_path(name, o.path);
    if (has_list) std::printf("%s\n", name.c_str());
    std::FILE* f = fname_create(name.c_str());
    // The text goes out unchanged and without an added line end, so the first "$press" group
    // follows it directly.
    std::fputs(o.text, f);
    // The target is the energy of the separate molecules plus the repulsion e that the search has
    // just met.
    std::fprintf(f, "$press E=%13.10lf $end\n", E12 + o.e);
    if (o.nr > 0) std::fprintf(f, "$press n=%d r=%10.8lf,%10.8lf $end\n", o.nr, o.r[0], o.r[1]);
    rig_orient_write_molecule(f, Z.data(), conf.data() + U * 3 * D, o.set, N1, N2);
    // Buffered output may fail only on closing, so the result is checked here.
    if (std::fclose(f) != 0) run_fatal_stop_printf("\n orient: cannot write \"%s\"\n", name.c_str());
  }
  // Closing must precede the loop below, which may open the same file again.
  if (main_list != stdout && std::fclose(main_list) != 0)
    run_fatal_stop_printf("\n orient: cannot write the list file\n");

  // Lists 1 to nr name, for each distinct configuration, the file with that series number and the
  // same weight as in list 0. The files themselves are not written here.
  if (o.nr > 0 && has_file) {
    for (int32_t jj = 1; jj <= o.nr; ++jj) {
      std::FILE* out = stdout;
      if (has_list) {
        const int64_t number = jj;
        const std::string plain = orient_name("list", o.list, &number, 1);
        const std::string name = through_path(plain, o.path);
        // A pattern that yields the name of list 0 again leads to a reopening instead of a new
        // file.
        out = plain == list0 ? fname_reopen(name.c_str(), true) : fname_create(name.c_str());
      }
      std::fprintf(out, "&e=%13.10lf\n", E12);
      for (size_t r = 0; r < rep.size(); ++r) {
        const int64_t U = rep[r];
        const int64_t v[4] = {(U / K) % m1.m + 1, (U / K) / m1.m + 1, U % K, jj};
        const std::string name = orient_name("file", o.file, v, 4);
        std::fprintf(out, "%s w*%12.10lf\n", name.c_str(), static_cast<double>(count[r]) / W);
      }
      if (out != stdout && std::fclose(out) != 0)
        run_fatal_stop_printf("\n orient: cannot write the list file\n");
    }
  }

  for (size_t r = 0; r < rep.size(); ++r)
    out_print_atomic_coordinates(Z.data(), conf.data() + rep[r] * 3 * D, D, 0);
  std::fflush(stdout);
}

}  // namespace kelvane
