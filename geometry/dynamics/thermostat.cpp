// Task THERMOSTAT: sampling at a temperature along a chain of circular arcs
// bent by the force, every point weighted by the arc length it stands for,
// with walls of fixed volume or pressure, history repulsion, random forces,
// constraints, a fixed fragment, histograms and structure output.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "geometry/constraints.h"
#include "geometry/dynamics/dyn_support.h"
#include "geometry/dynamics/dynamics.h"
#include "geometry/internal.h"
#include "geometry/transforms.h"
#include "linalg/print.h"
#include "linalg/special.h"
#include "molecule/icoord_kernels.h"
#include "molecule/molecule.h"
#include "molecule/output.h"
#include "runtime/file_names.h"

namespace kelvane {

using namespace dyn;

namespace {

// Length of one bohr in metres; cubed, it turns the volume and pressure averages at the end of the
// task into SI-based units.
constexpr double kBohrMetre = 0.529177249e-10;

// Minimum, maximum, sum and sum of squares of a per-step quantity.
struct Stat {
  // In order: minimum, maximum, sum, sum of squares. The zeros count for nothing, because the
  // first sample overwrites all four.
  double v[4] = {0, 0, 0, 0};
  int64_t count = 0;
  void add(double x) {
    if (count == 0) {
      v[0] = v[1] = v[2] = x;
      v[3] = x * x;
    } else {
      v[0] = std::min(v[0], x), v[1] = std::max(v[1], x), v[2] += x, v[3] += x * x;
    }
    ++count;
  }
  // The format must take four doubles: minimum, maximum, mean and standard deviation, the last
  // from the mean square minus the squared mean. Samples 1 and 3 give sum 4 and squares 10, so
  // mean 2 and deviation sqrt(5 - 4) = 1. The fmax keeps rounding from putting a tiny negative
  // number under the root; with no samples four zeros are printed.
  void print(const char* format) const {
    double mean = 0.0, sd = 0.0;
    if (count > 0) {
      mean = v[2] / count;
      sd = std::sqrt(std::fmax(v[3] / count - mean * mean, 0.0));
    }
    std::printf(format, count > 0 ? v[0] : 0.0, count > 0 ? v[1] : 0.0, mean, sd);
  }
};

// Holds the input keys with their defaults. Only the master reads the group, so on the other
// processes these defaults stay in place and must not steer anything that all processes do
// together.
struct Settings {
  int32_t n[3] = {1000, 0, 0}, m = 8, lw = 8, kd = 1, seed = 0, frag = 0;
  double dx = 0.03125, a = 90.0, e = 0.00390625, y[2] = {0, 0}, z[2] = {0, 0}, pb = 0.0, v1[2] = {0, 0},
         rb[2] = {0, 0}, b = 0.0, hb = 0.0, o[3] = {0, 0, 0}, t[5] = {0, 0, 0, 0, 0}, c[2] = {0, 0};
  char file[128] = "";
  char fprint[16] = "sabwrdegupz";
};

// Fills the settings and stops on values the sampling could not work with: e and dx are divisors
// or step lengths later on, and frag indexes the fragment table, with 0 meaning that no fragment
// is fixed.
void read_settings(Settings* s, int32_t nfrag) {
  if (inp_read_group(stdin, "dynamic",
                     {{"n", 1, 3, s->n},
                      {"m", 1, 1, &s->m},
                      {"lw", 1, 1, &s->lw},
                      {"dx", 2, 1, &s->dx},
                      {"a", 2, 1, &s->a},
                      {"kd", 1, 1, &s->kd},
                      {"e", 2, 1, &s->e},
                      {"y", 2, 2, s->y},
                      {"z", 2, 2, s->z},
                      {"pb", 2, 1, &s->pb},
                      {"v1", 2, 2, s->v1},
                      {"rb", 2, 2, s->rb},
                      {"b", 2, 1, &s->b},
                      {"hb", 2, 1, &s->hb},
                      {"o", 2, 3, s->o},
                      {"i", 1, 1, &s->seed},
                      {"t", 2, 5, s->t},
                      {"c", 2, 2, s->c},
                      {"frag", 1, 1, &s->frag},
                      {"file", 0, 128, s->file},
                      {"fprint", 0, 16, s->fprint}}) != 0)
    run_fatal_stop();
  // A value that fills its whole field would leave no room for the terminator, so the last byte is
  // forced to zero; at most 15 print letters therefore take effect.
  s->file[127] = '\0';
  s->fprint[15] = '\0';
  if (s->file[0] != '\0' && std::strcmp(s->file, "-") != 0) fname_require_format("dynamic", "file", s->file, "d");
  if (!(s->e > 0.0)) stop("\n THERMOSTAT: the temperature e=%g must be positive\n", s->e);
  if (!(s->dx > 0.0)) stop("\n THERMOSTAT: the step length dx=%g must be positive\n", s->dx);
  if (s->frag < 0 || s->frag > nfrag)
    stop("\n THERMOSTAT: frag=%d names no fragment (the molecule has %d)\n", s->frag, nfrag);
  // The counts are 32-bit and are shifted in 64 bits, so a shift of up to 30 keeps the step
  // numbers below 2^62.
  if (s->n[2] < 0 || s->n[2] > 30) stop("\n THERMOSTAT: the shift n(3)=%d must lie in 0..30\n", s->n[2]);
  if (s->pb > 0.0 && !(s->hb > 0.0))
    stop("\n THERMOSTAT: the constant-pressure wall (pb=%g) needs a positive force constant hb\n", s->pb);
  // The history keeps one full structure for each dx of the window, so this bounds its storage
  // before anything is allocated.
  if (s->t[4] > 0.0 && s->t[4] / s->dx > 1.0e7)
    stop("\n THERMOSTAT: the history window t(5)=%g holds too many steps of dx=%g\n", s->t[4], s->dx);
}

// Writes one structure as the task's structure output.
void write_structure(const Settings& st, Molecule* mol, int32_t count, double arc, double E, double g) {
  if (st.file[0] == '\0') {
    out_print_atomic_coordinates(mol->atomic_number, mol->xyz, mol->natom, 0);
    return;
  }
  if (std::strcmp(st.file, "-") == 0) {
    mol_write_input_group(stdout, mol, "mol>", 0);
    out_print_atomic_coordinates(mol->atomic_number, mol->xyz, mol->natom, 0);
    return;
  }
  std::FILE* f = nullptr;
  if (std::strchr(st.file, '%') != nullptr) {
    const FileNameValue v = fname_int(count);
    const std::string name = fname_make("file", st.file, "d", &v, 1, 127);
    f = fname_create(name.c_str());
  } else {
    // The first structure creates the file and later ones reopen it, so one run collects its
    // structures in the same file.
    f = fname_created_here(st.file) ? fname_reopen(st.file, true) : fname_create(st.file);
  }
  mol_write_input_group(f, mol, "", 0);
  std::fprintf(f, "s=%8.6lf E=%11.8lf g=%10.8lf\n", arc, E, g);
  std::fclose(f);
  out_print_atomic_coordinates(mol->atomic_number, mol->xyz, mol->natom, 0);
}

}  // namespace

// Must be entered by all processes, since each takes part in every energy evaluation; input, path,
// averages and printing belong to the master alone. Each pass evaluates the current point, builds
// the arc leaving it and adds the point to the averages; the next pass moves along that arc's
// chord.
void dyn_run_thermostat(DynEvaluate evaluate) {
  const bool master = run_state.master != 0;
  int64_t start = 0, end = 0;
  Settings st;
  Molecule* mol = nullptr;
  InternalCoordinate *clist = nullptr, *hlist = nullptr;
  double *ctarget = nullptr, *hlimit = nullptr;
  int32_t N = 0, n = 0, K = 0, nh = 0;
  double hstep[3] = {0, 0, 0};
  if (master) {
    mol = mol_read(0, "Molecule");
    N = mol->natom, n = 3 * N;
    K = icoord_read_coordinate_group(nullptr, &clist, &ctarget, nullptr, nullptr, mol->xyz, N, "geometry", "", "fix",
                                     "value", "", "");
    nh = icoord_read_coordinate_group(nullptr, &hlist, &hlimit, nullptr, hstep, mol->xyz, N, "histo", "", "variable",
                                      "value", "", "step");
    read_settings(&st, mol->nfrag);
  }
  // --------------------------------------------------------------- derived
  const int32_t shift = st.n[2];
  // Equilibration runs at negative step numbers and production from 0 to end inclusive. With
  // n=64000,4000 the loop goes from -4000 to 64000, and only steps from 0 on enter the averages.
  // The sign of n(2) does not matter, and n(3) doubles both counts that many times.
  start = -(static_cast<int64_t>(std::abs(st.n[1])) << shift);
  end = static_cast<int64_t>(st.n[0]) << shift;
  if (master && end < 0) stop("\n THERMOSTAT: the production count n(1)=%d must not be negative\n", st.n[0]);
  // An odd kd takes dx itself as the step length and also sets the mode bit passed to the arc
  // routine; an even kd scales it with the square root of the atom count, so dx=0.01 and three
  // atoms give about 0.0173.
  const double h = (st.kd % 2 != 0) ? st.dx : std::sqrt(static_cast<double>(N)) * st.dx;
  const int32_t mode = st.kd & 1;
  // The largest bend of one arc, converted from degrees to radians and kept between 1 and 180
  // degrees.
  const double a = std::clamp(st.a / kDegree, kPi / 180.0, kPi);
  // 0 adds no random force, 1 draws an independent Gaussian vector at every step, and 2 uses noise
  // that varies smoothly over the path length z(2).
  const int32_t zmode = st.z[0] > 0.0 ? (st.z[1] > 0.0 ? 2 : 1) : 0;
  double cw = st.c[1];
  int32_t nbins = 0;
  if (st.c[0] > 0.0) {
    if (!(cw > 0.0)) cw = st.dx;
    // The bin width falls back to dx. A range of 1 with width 0.3 gives 3.33 + 1, cut to 4 bins,
    // so the last bin reaches past the range.
    nbins = static_cast<int32_t>(st.c[0] / cw + 1.0);
  }
  // Number of past structures in the history ring, rounded up so that it spans the window: t(5)=1
  // with dx=0.05 keeps 20.
  const int32_t M = st.t[4] > 0.0 ? static_cast<int32_t>(std::ceil(st.t[4] / st.dx)) : 0;
  int32_t frag_first = 0, frag_count = 0;
  if (master && st.frag > 0) {
    // Atoms are stored fragment after fragment, so the fixed one starts after the atoms of all
    // those before it. For frag=1 the loop does not run and the range starts at atom 0.
    for (int32_t f = 0; f + 1 < st.frag; ++f) frag_first += mol->frag_atoms[f];
    frag_count = mol->frag_atoms[st.frag - 1];
  }
  const int32_t L = dyn_block_levels(end);
  // Wall mode: 2 constant pressure, 1 fixed volume, 0 none; on only with hb > 0.
  int32_t wall = 0;
  double V = 0.0, V2 = 0.0, v1[2] = {st.v1[0], st.v1[1]}, rb[2] = {st.rb[0], st.rb[1]};
  // The second volume or radius concerns the atoms of the first fragment only.
  const int32_t N1 = master ? mol->frag_atoms[0] : 0;
  // Pressure takes precedence over v1, and v1 over rb. The volume per atom and the radius are
  // derived from each other: v1=3 for three atoms gives V=9 and a radius of about 1.29 bohr.
  if (st.pb > 0.0) {
    wall = 2;
  } else if (v1[0] > 0.0) {
    wall = 1;
    V = v1[0] * N, rb[0] = std::cbrt(3.0 * V / kFourPi);
    V2 = v1[1] * N1, rb[1] = std::cbrt(3.0 * V2 / kFourPi);
  } else if (rb[0] > 0.0) {
    wall = 1;
    V = kFourPi * rb[0] * rb[0] * rb[0] / 3.0, v1[0] = V / N;
    V2 = kFourPi * rb[1] * rb[1] * rb[1] / 3.0, v1[1] = N1 > 0 ? V2 / N1 : 0.0;
  }
  // Everything below tests this flag rather than the mode alone: a volume or radius given without
  // a positive hb leaves the wall off, and then the translations are projected out as in free
  // space.
  const bool wall_on = wall != 0 && st.hb > 0.0;

  // Working storage (master).
  Vec x, xp1, xp2, G, Gp, F, S, D, u, Z, ring, R, hist_x, hist_s, hw, hv, hprev, hdiff;
  std::vector<int32_t> hoff, hcount, rcount;
  BlockAverages blocks;
  double scale = 0.0;
  int32_t dof = 0;
  if (master) {
    x.assign(mol->xyz, mol->xyz + n);
    xp1 = xp2 = x;
    G.assign(n, 0.0), Gp = F = S = D = u = Z = G;
    R.assign(6 * static_cast<size_t>(n), 0.0);
    if (zmode == 2) ring.assign(10 * static_cast<size_t>(n), 0.0);
    // An arc length of -1 marks a slot of the ring that holds no structure yet.
    if (M > 0) hist_x.assign(static_cast<size_t>(M) * n, 0.0), hist_s.assign(M, -1.0);
    if (nbins > 0) rcount.assign(nbins, 0);
    if (nh > 0) {
      hoff.assign(nh + 1, 0), hw.assign(nh, 0.0), hv.assign(nh, 0.0), hprev.assign(nh, 0.0);
      hdiff.assign(nh + 1, 0.0);
      hcount.assign(dyn_histogram_layout(hoff.data(), hw.data(), hlist, hlimit, hstep, nh), 0);
    }
    // Degrees of freedom of the direction of motion: the rigid motions that
    // are removed (rotations only inside a wall, none with a fixed fragment),
    // the constraints and the fixed atoms take theirs away. The isokinetic
    // arc samples exp(-(d - 1) E / scale), so the force scale is (d - 1) e.
    const int32_t rigid = opt_rigid_motion_vectors(R.data(), x.data(), n);
    const int32_t removed = frag_count > 0 ? 3 * frag_count : (wall_on ? rigid - 3 : rigid);
    // Three free atoms have 9 - 6 = 3 degrees of freedom. Inside a wall only three rotations go,
    // leaving 6, and with one atom fixed its three coordinates go, leaving 6 as well.
    dof = n - removed - K;
    // With one degree of freedom the scale below would be zero, and the forces are divided by it.
    if (dof < 2)
      stop("\n THERMOSTAT: %d atoms with %d constraints leave %d degrees of freedom; at least two are needed\n", N,
           K, dof);
    scale = (dof - 1) * st.e;

    // The N printed here is the number of coordinates, three per atom.
    std::printf("\n THERMOSTAT\n N = %d K = %d ne = %d\n e = %10.8lf\n dx = %10.8lf L = %ld,%ld;%d\n", n, K,
                dof - 1, st.e, st.dx, static_cast<long>(end), static_cast<long>(start), st.m);
    if (frag_count > 0) std::printf(" i0=%d,%d\n", frag_first + 1, frag_first + frag_count);
    if (zmode != 0) std::printf(" z = %10.8lf dz = %10.8lf\n", st.z[0], st.z[1]);
    if (st.y[0] > 0.0) std::printf(" ys=%10.8lf,%10.8lf\n", st.y[0], st.y[1]);
    if (wall_on) {
      if (wall == 2) {
        std::printf(" P = %12.8lf\n", st.pb);
      } else {
        std::printf(" V/N = %12.8lf V = %15.8lf r = %14.8lf\n", v1[0], V, rb[0]);
        if (st.v1[0] > 0.0) std::printf(" V/N = %12.8lf V = %15.8lf r = %14.8lf\n", v1[1], V2, rb[1]);
      }
      std::printf(" b = %10.8lf h = %10.8lf\n", st.b, st.hb);
    }
    std::printf(" %s\n", st.fprint);
    if (st.file[0] != '\0') std::printf(" file = \"%s\"\n", st.file);
    if (nh > 0) {
      std::printf("df=%8.6lf,%8.6lf,%8.6lf\n", hstep[0], hstep[1], hstep[2]);
      const InternalCoordinateColumn col{"f", hlimit, 1};
      out_print_internal_coordinates(hlist, nh, 1, &col);
    }
    std::fflush(stdout);

    // ------------------------------------------------------------- start
    if (wall_on && wall == 1 && rb[0] > 0.0) {
      double c[3] = {0, 0, 0}, rmax = 0.0;
      for (int32_t i = 0; i < n; ++i) c[i % 3] += x[i] / N;
      for (int32_t q = 0; q < N; ++q) {
        const double d[3] = {x[3 * q] - c[0], x[3 * q + 1] - c[1], x[3 * q + 2] - c[2]};
        rmax = std::max(rmax, norm(d, 3));
      }
      // Distances are measured from the centroid but the coordinates are scaled about the origin.
      // That is enough, because uniform scaling shrinks all distances alike and brings rmax to the
      // wall radius.
      if (rmax > rb[0]) {
        std::printf("  rmax = %10.5lf / %10.5lf\n", rmax, rb[0]);
        for (double& v : x) v *= rb[0] / rmax;
      }
    }
    // Comes after the shrinking, which changes constrained bond lengths as well.
    if (K > 0) icoord_enforce_constraints(x.data(), nullptr, ctarget, clist, n, K, 0, 8, 1e-8);
    if (st.seed > 0) {
      vec_random_uniform(static_cast<uint32_t>(st.seed));
      dyn_random_gaussian_vector(u.data(), n);
    } else {
      int32_t have[3] = {0, 0, 0};
      if (rec_exists("haveE")) rec_read("haveE", 0, have, sizeof have);
      if (have[1] == 0)
        stop("\n THERMOSTAT: without a random start (i > 0) the first direction is the given gradient: give it "
             "with g= in group \"energy\"\n");
      read_gradient(u.data(), n);
    }
    // The first direction must obey the same restrictions as every later one. With a fixed
    // fragment its atoms are zeroed last, so that the constraint projection cannot set them moving
    // again.
    if (frag_count == 0) {
      const int32_t m = opt_rigid_motion_vectors(R.data(), x.data(), n);
      project_out(u.data(), R.data(), 0, m, n);
      if (K > 0) icoord_project_constraints(u.data(), x.data(), clist, n, K, 1e-8);
    } else {
      if (K > 0) icoord_project_constraints(u.data(), x.data(), clist, n, K, 1e-8);
      for (int32_t i = 3 * frag_first; i < 3 * (frag_first + frag_count); ++i) u[i] = 0.0;
    }
    const double ul = norm(u.data(), n);
    if (!(ul > 0.0))
      stop("\n THERMOSTAT: the first direction vanishes once the rigid motions, constraints and fixed atoms are "
           "removed\n");
    // The minus sign sends a start from the given gradient downhill; for a random vector the sign
    // makes no difference.
    for (double& v : u) v = -v / ul;
  }
  // These two and the ring carry the smooth noise from one step to the next, so all later calls
  // must pass the same three.
  double phase = 1.0;
  int32_t position = 0;
  if (zmode == 2 && master) dyn_smooth_noise(nullptr, ring.data(), &phase, &position, 0.0, n, 5);

  // The other processes need only the loop bounds, to call the evaluation as often as the master
  // does.
  broadcast_i64(&start);
  broadcast_i64(&end);

  double E0 = 0.0, Ehist[3] = {0, 0, 0}, ghist[3] = {0, 0, 0};
  double s = 0.0, s_back = 0.0, Wlast = 0.0, s_tot = 0.0, s_tot1 = 0.0, s_tot2 = 0.0;
  double wsum = 0.0, wE = 0.0, wU = 0.0, wq = 0.0;
  Stat st_kappa, st_b, st_d;
  int32_t adapt = 0, written = 0, hp = 0;
  int64_t minima = 0;
  for (int64_t k = start; k <= end; ++k) {
    if (master) {
      // The shift must come before the move: afterwards xp1 is the point of step k-1 and xp2 that
      // of step k-2, which the deviation and the output of minima rely on.
      xp2 = xp1;
      xp1 = x;
      if (k > start) {
        for (int32_t i = 0; i < n; ++i) x[i] += S[i];
        if (K > 0) icoord_enforce_constraints(x.data(), nullptr, ctarget, clist, n, K, 0, 8, 1e-8);
      }
      std::copy(x.begin(), x.end(), mol->xyz);
      mol_write("Molecule", mol);
      // The flag is 1 on the first evaluation and on every eighth after it, otherwise 0.
      write_grid_adapt(adapt == 0 ? 1 : 0);
      adapt = (adapt + 1) % 8;
    }
    evaluate(1);
    if (!master) continue;

    const double E = read_energy();
    read_gradient(G.data(), n);
    // Restarting at step 0 keeps energies of the equilibration out of the minimum.
    if (k == 0) E0 = E;
    if (k > 0) E0 = std::min(E0, E);
    const double gmax = max_atom_norm(G.data(), n);
    // A window of the last three energies and gradients, whose middle entry belongs to step k-1.
    // Both are taken before wall and history terms are added to G, so the printed and averaged E
    // is that of the bare surface.
    Ehist[0] = Ehist[1], Ehist[1] = Ehist[2], Ehist[2] = E;
    ghist[0] = ghist[1], ghist[1] = ghist[2], ghist[2] = gmax;

    // Force terms.
    WallTerms wt;
    if (wall_on && wall == 2) {
      dyn_wall_radius_for_pressure(&wt, D.data(), x.data(), st.o, st.pb, st.b, st.hb, N);
      for (int32_t i = 0; i < n; ++i) G[i] += D[i];
    } else if (wall_on) {
      dyn_wall_volume_terms(&wt, D.data(), x.data(), st.o, V, st.b, st.hb, N);
      for (int32_t i = 0; i < n; ++i) G[i] += D[i];
      // Only the force of this inner wall is used; U and q below remain those of the wall around
      // all atoms.
      if (V2 > 0.0) {
        WallTerms w2;
        dyn_wall_volume_terms(&w2, D.data(), x.data(), st.o, V2, st.b, st.hb, N1);
        for (int32_t i = 0; i < 3 * N1; ++i) G[i] += D[i];
      }
    }
    if (M > 0) {
      double et = 0.0;
      // The repulsion is computed before the current structure is stored, so a point is not
      // repelled by itself. Once the ring is full, the new structure replaces the oldest.
      dyn_history_repulsion(&et, D.data(), x.data(), hist_x.data(), hist_s.data(), s_tot, st.t[4], st.t[2],
                            st.t[3], st.t[0], st.t[1], n, M, hp);
      for (int32_t i = 0; i < n; ++i) G[i] += D[i];
      std::printf(" et=%12.8lf\n", et);
      std::copy(x.begin(), x.end(), hist_x.begin() + static_cast<int64_t>(hp) * n);
      hist_s[hp] = s_tot;
      hp = (hp + 1) % M;
    }
    // Projections of G.
    const int32_t rigid = opt_rigid_motion_vectors(R.data(), x.data(), n);
    // The first three rigid vectors are the translations. A wall is centred on a given point, so
    // moving the molecule as a whole changes the energy and that motion must stay.
    const int32_t first = wall_on ? 3 : 0;
    if (frag_count == 0) {
      project_out(G.data(), R.data(), first, rigid, n);
      if (K > 0) icoord_project_constraints(G.data(), x.data(), clist, n, K, 1e-8);
    } else {
      if (K > 0) icoord_project_constraints(G.data(), x.data(), clist, n, K, 1e-8);
      for (int32_t i = 3 * frag_first; i < 3 * (frag_first + frag_count); ++i) G[i] = 0.0;
    }

    // The arc step.
    double W = 0.0, kappa = 0.0, ztr = 0.0, zrot = 0.0, dev = 0.0;
    // The first point has no incoming arc. The start direction and the scaled force define the
    // outgoing one, and the point gets half its length as weight.
    if (k == start) {
      if (zmode == 2) dyn_smooth_noise(Z.data(), ring.data(), &phase, &position, 0.0, n, 5);
      for (int32_t i = 0; i < n; ++i) F[i] = -G[i] / scale;
      dyn_arc_step(S.data(), u.data(), F.data(), nullptr, &s, nullptr, &kappa, h, a, n, mode);
      W = 0.5 * s;
      Wlast = s;
    } else {
      for (int32_t i = 0; i < n; ++i) F[i] = G[i];
      if (st.y[0] > 0.0) {
        // The extra force is the change of the gradient per unit of path, times y. With a period
        // y(2) the factor swings between 0 and y(1): y=0.4,2 gives 0 at path length 0, 0.2 at 0.5
        // and 0.4 at 1.
        double yv = st.y[0];
        if (st.y[1] > 0.0) {
          yv = st.y[0] * (1.0 - std::cos(2.0 * kPi * s_tot / st.y[1])) / 2.0;
          std::printf(" y=%12.10lf\n", yv);
        }
        if (Wlast > 0.0)
          for (int32_t i = 0; i < n; ++i) F[i] += yv / Wlast * (G[i] - Gp[i]);
      }
      if (zmode == 1) dyn_random_gaussian_vector(Z.data(), n);
      if (zmode == 2) dyn_smooth_noise(Z.data(), ring.data(), &phase, &position, Wlast / st.z[1], n, 5);
      if (zmode != 0)
        for (int32_t i = 0; i < n; ++i) F[i] += st.z[0] * Z[i];
      const double ss = dot(S.data(), S.data(), n);
      if (!(ss > 0.0)) stop("\n THERMOSTAT: the trajectory stopped (a step of length zero) at step %ld\n", (long)k);
      // Turns the chord of the last step into the tangent at this point. Taking the part of both
      // sides across u shows that the circle tangent to u through the previous point has curvature
      // -F / scale across u, which is the bend the force asks for.
      for (int32_t i = 0; i < n; ++i) u[i] = S[i] - 0.5 * ss * F[i] / scale;
      if (K > 0) icoord_project_constraints(u.data(), x.data(), clist, n, K, 1e-8);
      // Measures how much translation and rotation has crept into the direction before it is
      // removed; the z letter prints both.
      for (int32_t r = 0; r < rigid; ++r) {
        const double c = dot(R.data() + static_cast<int64_t>(r) * n, u.data(), n);
        (r < 3 ? ztr : zrot) += c * c;
      }
      ztr = std::sqrt(ztr), zrot = std::sqrt(zrot);
      if (frag_count == 0) {
        project_out(u.data(), R.data(), first, rigid, n);
      } else {
        // The random force must not move the fixed atoms either.
        for (int32_t i = 3 * frag_first; i < 3 * (frag_first + frag_count); ++i) u[i] = 0.0;
      }
      const double ul = norm(u.data(), n);
      if (!(ul > 0.0)) stop("\n THERMOSTAT: the direction of motion vanished at step %ld\n", (long)k);
      for (double& v : u) v /= ul;
      // The part of -2 S / ss across u is the curvature of the circle that is tangent to u and
      // passes through the previous point. Using it instead of the force keeps that point on the
      // circle even after the projections have altered u.
      for (int32_t i = 0; i < n; ++i) F[i] = -2.0 * S[i] / ss;
      const double s_prev = s;
      dyn_arc_step(D.data(), u.data(), F.data(), S.data(), &s, &s_back, &kappa, h, a, n, mode);
      // The new chord was built in D because the old one in S was still an input.
      S.swap(D);
      // The stretch between two points is measured twice, forwards from the old one and backwards
      // from this one, and averaged. A point's weight is half of each arc that meets in it. With
      // s_prev=0.10, s_back=0.12 and s=0.14 the path grows by 0.11 and W is 0.13.
      Wlast = 0.5 * (s_prev + s_back);
      s_tot2 = s_tot1, s_tot1 = s_tot, s_tot += Wlast;
      W = 0.5 * (s_back + s);
    }
    const double dm = max_atom_norm(S.data(), n);
    const double bdeg = kDegree * kappa * s;
    // Reports an odd-kd step whose largest atomic displacement differs from dx, unless the bend is
    // close to its limit, where a shortened step is expected.
    if (st.kd % 2 != 0 && std::fabs(dm - st.dx) > st.dx * 2.9802322387695312e-08 && 0.99609375 * a > kappa * s)
      std::printf("dm=%14.12lf a=%10.8lf b=%12.8lf\n", dm, kappa, bdeg);
    if (k > start + 1) {
      // Follows the present circle back over the last two stretches and compares its end with the
      // point of two steps ago. The result is zero if the path had constant curvature, so it
      // measures how coarse the steps are.
      dyn_arc_step(D.data(), u.data(), F.data(), nullptr, nullptr, nullptr, nullptr, -(s_tot - s_tot2), kPi, n, -1);
      for (int32_t i = 0; i < n; ++i) D[i] += x[i] - xp2[i];
      dev = max_atom_norm(D.data(), n);
    }
    // The meaning of q depends on the wall: the volume at constant pressure, the pressure at fixed
    // volume.
    const double U = wt.u, q = wt.q;

    auto point_line = [&]() {
      std::printf("point %8ld:", static_cast<long>(k));
      for (const char* c = st.fprint; *c != '\0'; ++c) switch (*c) {
          case 'a': std::printf(" a %7.5lf", kappa); break;
          case 'b': std::printf(" b %7.3lf", bdeg); break;
          case 'd': std::printf(" d %8.6lf", dev); break;
          case 'e': std::printf(" E %15.7lf", E); break;
          case 'g': std::printf(" g %8.6lf", gmax); break;
          case 'p': std::printf(" P %10.7lf", q); break;
          case 'r': std::printf(" r %8.6lf", dm); break;
          case 's': std::printf(" s %12.6lf", s_tot); break;
          case 'u': std::printf(" U %10.7lf", U); break;
          case 'w': std::printf(" w %8.6lf", W); break;
          case 'z': std::printf(" z %10.8lf %10.8lf", ztr, zrot); break;
          default: break;
        }
      std::printf("\n");
      std::fflush(stdout);
    };
    if (st.fprint[0] != '\0') point_line();
    // Equilibration steps are printed but not averaged; the gradient must still be kept for the
    // difference term of the next step.
    if (k < 0) {
      Gp = G;
      continue;
    }

    // Structure output.
    if (st.m > 0 && k % st.m == 0) {
      write_structure(st, mol, ++written, s_tot, E, gmax);
    } else if (st.m < 0 && k - start >= 2 && Ehist[0] >= Ehist[1] && Ehist[1] <= Ehist[2]) {
      if (minima % (-static_cast<int64_t>(st.m)) == 0) {
        std::copy(xp1.begin(), xp1.end(), mol->xyz);
        write_structure(st, mol, ++written, s_tot - Wlast, Ehist[1], ghist[1]);
      }
      ++minima;
    }
    Gp = G;

    // Averages and block analysis.
    wsum += W, wE += W * E;
    if (wall_on) wU += W * U, wq += W * q;
    dyn_block_add(&blocks, q, W, k, L, st.lw, 8);
    st_kappa.add(kappa), st_b.add(bdeg);
    // The deviation needs two earlier points; leaving out steps 0 and 1 keeps its initial zeros
    // out when there is no equilibration.
    if (k >= 2) st_d.add(dev);

    if (nbins > 0) dyn_radial_count(rcount.data(), x.data(), st.o, cw, nbins, N);
    if (nh > 0) {
      icoord_evaluate(hv.data(), nullptr, nullptr, x.data(), hlist);
      dyn_histogram_add(hcount.data(), hoff.data(), hlist, hv.data(), hw.data(), nh);
      if (k > 0) {
        // Makes the printed series continuous: a torsion going from 179 to -179 degrees changes by
        // -358, which wraps to 2, so 181 is printed. The histogram above has already taken the
        // unshifted value.
        for (int32_t i = 0; i < nh; ++i) hdiff[i] = hv[i] - hprev[i];
        icoord_wrap_torsions(hdiff.data(), hlist);
        for (int32_t i = 0; i < nh; ++i) hv[i] = hprev[i] + hdiff[i];
      }
      std::printf("var>%12.6lf ", s_tot);
      vec_print_matrix(hv.data(), 1, nh, 0);
      hprev = hv;
    }
  }

  if (!master) return;
  mol_write_input_group(stdout, mol, "MOL>", 0);
  std::printf("\n");
  // Production includes step 0, so n=64 gives 65 points.
  const int64_t steps = end + 1;
  if (nh > 0) dyn_histogram_print(hcount.data(), hoff.data(), hlist, hw.data(), nh, steps);
  if (nbins > 0) dyn_radial_print(rcount.data(), cw, nbins, steps);
  // Without production weight there is nothing to average.
  const double inv = wsum > 0.0 ? 1.0 / wsum : 0.0;
  const double Emean = wE * inv, Umean = wU * inv, qmean = wq * inv;
  std::printf(" E0  = %15.8lf\n <E> = %15.8lf\n <E> - E0 = %10.8lf\n", E0, Emean, Emean - E0);
  std::printf(" EP  = %15.8lf\n", Umean);
  if (wall_on && wall == 2) {
    const double c3 = kBohrMetre * kBohrMetre * kBohrMetre;
    // Converts cubic bohr per atom to cubic metres, then to litres and to one mole.
    std::printf(" V = %14.8lf\n V/N = %12.8lf = %12.5lf l/mol\n", qmean, qmean / N,
                qmean / N * 1000.0 * c3 * 6.0221367e23);
  } else if (wall_on) {
    const double c3 = kBohrMetre * kBohrMetre * kBohrMetre;
    // Hartree per cubic bohr becomes joule per cubic metre, which is pascal.
    std::printf(" P         = %15.12lf = %13.5lf Pa\n", qmean, qmean * 4.3597482e-18 / c3);
    std::printf("\n");
    dyn_block_print_errors(&blocks, steps, L, qmean);
  }
  st_kappa.print("\nar: %10.8lf %10.8lf %10.8lf %10.8lf\n");
  st_b.print("br: %10.6lf %10.6lf %10.6lf %10.6lf\n");
  st_d.print("d2: %10.8lf %10.8lf %10.8lf %10.8lf\n");
  std::fflush(stdout);
  // Either list can be null, for which the release is skipped.
  if (hlist != nullptr) mem_release(hlist);
  if (clist != nullptr) mem_release(clist);
  mem_release(mol);
}

}  // namespace kelvane
