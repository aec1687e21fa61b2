// Geometry optimisation: group "optimize", the loop of task OPTIMIZE, the
// trust-region step in redundant internal coordinates, the Cartesian
// eigenvector-following step and the Hessian update over the step history.
//
// Every state of an optimisation lives in the "Opt." records, so each call
// of a step routine is independent of the previous ones.  The master does
// all the work of a step; the other nodes only take part in the energy
// evaluations.
#include "geometry/optimize.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "geometry/coordinate_sets.h"
#include "geometry/internal.h"
#include "geometry/model_hessian.h"
#include "geometry/transforms.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/ortho.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "linalg/solve.h"
#include "linalg/vector.h"
#include "molecule/icoord_kernels.h"
#include "molecule/molecule.h"
#include "molecule/output.h"
#include "molecule/quaternion.h"
#include "runtime/runtime.h"

namespace kelvane {

// Largest convergence tolerance of a geometry search (a gradient in hartree
// per bohr or a step in bohr): beyond it the search stops at once.
constexpr double kMaxGeometryTolerance = 1.0;

namespace {

using Vec = std::vector<double>;

constexpr double kBohrToAngstrom = 0.529177249;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kSqrt2 = 1.4142135623730951;

inline int64_t tri(int64_t n) { return n * (n + 1) / 2; }

template <class T>
T get(const char* name, int64_t index = 0) {
  T v{};
  rec_read(name, index * static_cast<int64_t>(sizeof(T)), &v, sizeof v);
  return v;
}
template <class T>
void put(const char* name, T v, int64_t index = 0) {
  rec_write(name, index * static_cast<int64_t>(sizeof(T)), &v, sizeof v);
}
void get_array(const char* name, double* v, int64_t count, int64_t index = 0) {
  rec_read(name, 8 * index, v, 8 * count);
}
void put_array(const char* name, const double* v, int64_t count, int64_t index = 0) {
  rec_write(name, 8 * index, v, 8 * count);
}

// Largest Euclidean norm of the consecutive triples of x.
double max_atom_norm(const double* x, int64_t n3) { return vec_max_block_norm(x, n3, 3); }


// The packed projection F = R H R^T of the rows R (r x n3) of a packed H.
void project_packed(double* F, const double* H, const double* R, int32_t r, int32_t n3) {
  Vec HR(static_cast<size_t>(n3) * r, 0.0);
  // HR = H R^T (n3 x r), then F = R HR.
  la_multiply_blocked(H, R, HR.data(), n3, n3, r, 0, 1, -1, 1.0, 0.0);
  vec_fill(F, 0.0, tri(r));
  la_multiply_blocked(R, HR.data(), F, r, n3, r, -1, -1, 0, 1.0, 0.0);
}

// Replaces the r rows of R (length n3) by U R, U r x r rows.
void rotate_rows(double* R, const double* U, int32_t r, int32_t n3) {
  Vec out(static_cast<size_t>(r) * n3, 0.0);
  la_multiply_blocked(U, R, out.data(), r, r, n3, -1, -1, -1, 1.0, 0.0);
  vec_copy(R, out.data(), static_cast<int64_t>(r) * n3);
}

// Prints the group of the structure with the given prefix.
void print_molecule_group(const Molecule* mol, const char* prefix) {
  mol_write_input_group(stdout, mol, prefix, 1);
}

// The grid decision of a step that did not converge (e: decade of the
// largest gradient component).
int32_t grid_decision(int32_t step, double gmax) {
  const int32_t grid = get<int32_t>("grid");
  int32_t loggmin = get<int32_t>("Opt.loggmin");
  const int32_t e = static_cast<int32_t>(std::trunc(std::log10(gmax + 1e-10)));
  int32_t decision = 0;
  if (step == 0) {
    loggmin = e;
  } else if (e < loggmin) {
    decision = grid;
    loggmin = e;
  }
  if (e > loggmin + 1) loggmin = e;
  put<int32_t>("Opt.loggmin", loggmin);
  return decision;
}

void write_step_end(int32_t newgrid, int32_t step, int32_t converged) {
  const int32_t max_steps = get<int32_t>("Opt.MaxSteps");
  put<int32_t>("Opt.newgrid", newgrid);
  put<int32_t>("grid_adapt", newgrid);
  put<int32_t>("Opt.exits", converged || step == max_steps ? 1 : 0);
  put<int32_t>("Opt.step", step);
  put<int32_t>("Opt.conv", converged);
}

// The end of a step that converged, or that used up the last step without
// converging (then the structure stays at the last evaluated geometry, which
// "Molecule" holds): the result, the step records, the structure released.
// Returns false when the step goes on to a new geometry.
bool finish_step(Molecule* mol, int32_t step, double energy, bool converged) {
  if (converged) {
    std::printf(" OPTIMIZATION CONVERGED in %d steps!\n", step);
    print_molecule_group(mol, "MOL>");
    std::printf("MOL> Energy = %17.10lf\n", energy);
    write_step_end(get<int32_t>("Opt.newgrid"), step + 1, 1);
  } else if (step + 1 == get<int32_t>("Opt.MaxSteps")) {
    std::printf("\n OPTIMIZATION NOT CONVERGED in %d steps: the last evaluated structure is kept\n",
                step + 1);
    out_print_atomic_coordinates(mol->atomic_number, mol->xyz, mol->natom, 0);
    write_step_end(0, step + 1, 0);
  } else {
    return false;
  }
  mem_release(mol);
  tim_section("Geometry Optimization", '+');
  return true;
}

// Start of a step call on every node: the timer and "Molecule" (read on
// all nodes); null on the nodes other than the master, which have nothing
// more to do in the step.
Molecule* step_begin() {
  tim_section("Geometry Optimization", '-');
  Molecule* mol = mol_read(1, "Molecule");
  if (run_state.master) return mol;
  mem_release(mol);
  tim_section("Geometry Optimization", '+');
  return nullptr;
}

// The order of a saddle search (the number of modes followed uphill):
// steps in internal coordinates follow one mode, Cartesian steps up to all
// `free` directions. An order the steps cannot follow, or a negative one,
// stops the run naming the orders each kind of step takes.
void require_saddle_order(int32_t saddle, int32_t cartesian, int32_t free) {
  if (saddle >= 0 && saddle <= (cartesian ? free : 1)) return;
  if (cartesian)
    std::printf("\n optimize: saddle=%d is not a saddle order of the %d free directions (the rigid motions "
                "left out): give saddle= from 0 (a minimum) to %d (group \"optimize\")\n", saddle, free, free);
  else if (saddle > 1)
    std::printf("\n optimize: saddle=%d asks for a saddle point of order %d, but steps in internal coordinates "
                "follow one mode uphill: give saddle=1, or cartesian=1 for orders up to %d (group \"optimize\")\n",
                saddle, saddle, free);
  else
    std::printf("\n optimize: saddle=%d is not a saddle order: give saddle= from 0 (a minimum) to 1 in internal "
                "coordinates, or up to %d with cartesian=1 (group \"optimize\")\n", saddle, free);
  run_fatal_stop();
}

// A saddle search follows the modes follow to follow + count - 1 (from 0)
// of the `modes` directions of its Hessian (count within them, see
// require_saddle_order): any other choice stops the run, naming the key and
// the range it may take.
void require_followed_modes(int32_t follow, int32_t count, int32_t modes, const char* directions) {
  const int64_t last = static_cast<int64_t>(follow) + count;
  if (follow >= 0 && last <= modes) return;
  if (count > 1 && follow >= 0)
    std::printf("\n optimize: follow=%lld with saddle=%d asks for modes %lld to %lld of the %d %s: give follow= "
                "from 1 to %d (group \"optimize\")\n",
                static_cast<long long>(follow) + 1, count, static_cast<long long>(follow) + 1,
                static_cast<long long>(last), modes, directions, modes - count + 1);
  else
    std::printf("\n optimize: follow=%lld is not a mode of the %d %s: give follow= from 1 to %d "
                "(group \"optimize\")\n",
                static_cast<long long>(follow) + 1, modes, directions, modes - count + 1);
  run_fatal_stop();
}

// What the given results of the input lack for a saddle search, which
// starts from a given Hessian: "haveE" tells what was taken, "haveE.counts"
// (written when a given value was not taken) how many values of e=, g= and
// h= the group gave. A gradient is taken only with the energy, a Hessian
// only with both, all of their values given.
void print_missing_given_hessian(int32_t n3) {
  int32_t have[3] = {0, 0, 0}, given[3] = {0, 0, 0};
  rec_read("haveE", 0, have, sizeof have);
  if (rec_exists("haveE.counts")) rec_read("haveE.counts", 0, given, sizeof given);
  const long long T = tri(n3);
  if (given[2] == 0) return;  // no h= at all: the advice above says it all
  if (have[1] == 0) {
    // What is missing of the energy and the gradient.
    char gradient[96] = "";
    if (given[1] == 0)
      std::snprintf(gradient, sizeof gradient, "no gradient g= (%d values)", n3);
    else if (given[1] < n3)
      std::snprintf(gradient, sizeof gradient, "only %d of the %d values of the gradient g=", given[1], n3);
    std::printf(" The h= of group $energy is not taken: a Hessian is taken only together with the energy e= and the\n"
                " gradient g= of the same structure, and the group gives %s%s%s.\n",
                have[0] == 0 ? "no energy e=" : "", have[0] == 0 && gradient[0] != '\0' ? " and " : "", gradient);
  } else
    std::printf(" The h= of group $energy is not taken: it gives %d of the %lld values of the Hessian (the lower "
                "triangle of the %d x %d matrix, row by row).\n", given[2], T, n3, n3);
}

// Reads the coordinate list of this step: "Opt.K" when given, else the
// redundant set of the current geometry; the constrained coordinates of
// "Opt.Kfix" are merged into it (positions in fixpos).
std::vector<InternalCoordinate> coordinate_list(const Molecule* mol, int32_t nfix,
                                                std::vector<int32_t>* fixpos) {
  const int32_t n3 = 3 * mol->natom;
  const int32_t nk = get<int32_t>("Opt.NK");
  std::vector<InternalCoordinate> list;
  int32_t n;
  if (nk > 0) {
    list.resize(static_cast<size_t>(nk) + nfix + 1);
    rec_read("Opt.K", 0, list.data(), 20 * static_cast<int64_t>(nk));
    list[nk] = {0, -1, -1, -1, -1};
    n = nk;
  } else {
    // The generated set goes to a pool block of the largest size (reused
    // between steps, not cleared) and is copied at its own size.
    const int32_t max_count = 1024 * n3;
    InternalCoordinate* room = mem_take<InternalCoordinate>(static_cast<int64_t>(max_count) + 1);
    n = icoord_build_redundant_set_for_geometry(room, mol->xyz, mol->atomic_number, mol->natom,
                                                max_count);
    list.assign(room, room + n + 1);
    list.resize(static_cast<size_t>(n) + nfix + 1);
    mem_release(room);
  }
  std::vector<InternalCoordinate> fix(static_cast<size_t>(nfix) + 1);
  if (nfix > 0) rec_read("Opt.Kfix", 0, fix.data(), 20 * static_cast<int64_t>(nfix));
  fixpos->assign(nfix, 0);
  for (int32_t j = 0; j < nfix; ++j) {
    const InternalCoordinate& f = fix[j];
    const int32_t p = icoord_find_or_add(list.data(), f.type, f.i, f.j, f.k, f.l);
    if (p == n) ++n;
    (*fixpos)[j] = p;
  }
  list.resize(static_cast<size_t>(n) + 1);
  list[n] = {0, -1, -1, -1, -1};
  return list;
}

// Values converted for printing: angstrom for stretches, degrees otherwise.
void print_coordinate_table(const InternalCoordinate* list, int32_t n, const double* values) {
  const InternalCoordinateColumn col{"Value", values, 1};
  out_print_internal_coordinates(list, n, 1, &col);
}

}  // namespace

// ------------------------------------------------------------- group "optimize"

void opt_read_optimize_group() {
  if (!run_state.master) return;
  char task[64] = {};
  rec_read("task", 0, task, 64);
  task[63] = '\0';
  Molecule* mol = mol_read(0, "Molecule");
  const int32_t N = mol->natom;
  const int32_t n3 = 3 * N;
  const bool irc = std::strcmp(task, "IRC") == 0 || std::strcmp(task, "IRC4") == 0;
  const bool pathx = std::strcmp(task, "PATHX") == 0;

  int32_t state[2] = {0, 1}, cartesian = (irc || pathx) ? 1 : 0, exact = 0, saddle = irc ? 1 : 0;
  int32_t gterm = 1, steps = 128, follow = 1, points = irc ? 1000 : 7, back = 0, down = 1;
  int32_t local[2] = {0, 0}, circle = 1, massw = 1, maximize = 1, minimize[2] = {1, 1};
  int32_t cubfit = 0, noise = 1, print = 0;
  double tol[2] = {1e-4, -1.0}, trust[3] = {0, 0, 0}, radius[2] = {0.1, 0}, bend[2] = {0, 0};
  double wr[3] = {1.0, 0.5, 0.125}, en = 0.0, de0 = -1.0;
  std::vector<int32_t> coords(static_cast<size_t>(960) * N + 5, 0);
  std::vector<int32_t> fixin(static_cast<size_t>(15) * N + 5, 0);
  Vec value(static_cast<size_t>(6) * N + 1, -1000.0);

  const InputVariable vars[] = {
      {"state", 1, 2, state},
      {"cartesian", 1, 1, &cartesian},
      {"coordinates", 1, 960 * N, coords.data()},
      {"exact", 1, 1, &exact},
      {"saddle", 1, 1, &saddle},
      {"gradient", 1, 1, &gterm},
      {"tolerance", 2, 2, tol, 0, kMaxGeometryTolerance},
      {"trust", 2, 2, trust},
      {"steps", 1, 1, &steps},
      {"radius", 2, 2, radius},
      {"bend", 2, 2, bend},
      {"follow", 1, 1, &follow},
      {"points", 1, 1, &points},
      {"back", 1, 1, &back},
      {"down", 1, 1, &down},
      {"local", 1, 2, local},
      {"circle", 1, 1, &circle},
      {"weight", 2, 3, wr},
      {"massweight", 1, 1, &massw},
      {"maximize", 1, 1, &maximize},
      {"minimize", 1, 2, minimize},
      {"cubicfit", 1, 1, &cubfit},
      {"fix", 1, 15 * N, fixin.data()},
      {"value", 2, 6 * N, value.data()},
      {"energy", 2, 1, &en},
      {"de0", 2, 1, &de0},
      {"noise", 1, 1, &noise},
      {"print", 1, 1, &print},
  };
  if (inp_read_group(stdin, "optimize", static_cast<int32_t>(sizeof vars / sizeof vars[0]), vars) != 0)
    run_fatal_stop();

  // 1, 2, 4. Indices from 0, derived tolerance, de0.
  follow -= 1;
  local[0] -= 1;
  if (tol[1] < 0.0) tol[1] = 100.0 * tol[0];
  if (steps < 0) {
    std::printf("\n optimize: steps=%d, the number of steps cannot be negative\n", steps);
    run_fatal_stop();
  }
  // 3. Trust radii.
  if (trust[0] < 0.0 || trust[1] < 0.0) {
    std::printf("\n optimize: trust=%g,%g, a trust radius cannot be negative (0 takes the default)\n",
                trust[0], trust[1]);
    run_fatal_stop();
  }
  if (trust[0] == 0.0) trust[0] = cartesian ? (saddle ? 0.05 : 0.1) : (saddle ? 0.1 : 0.2);
  if (trust[1] == 0.0) trust[1] = trust[0] / 16.0;
  trust[2] = trust[1] > trust[0] / 4.0 ? trust[1] : trust[0] / 4.0;
  if (de0 < 0.0) de0 = 0.0;

  // 5. The lists, atoms from 0; each checked against the molecule.
  auto take_list = [&](std::vector<int32_t>& raw, int32_t capacity, const char* key) {
    std::vector<InternalCoordinate> list;
    for (int32_t e = 0; e < capacity - 1; ++e) {
      const int32_t* v = raw.data() + 5 * e;
      if (v[0] == 0) break;
      InternalCoordinate c{v[0], v[1] - 1, v[2] - 1, v[3] - 1, v[4] - 1};
      const int32_t slots = icoord_slot_count(c.type);
      const int32_t atoms[4] = {c.i, c.j, c.k, c.l};
      bool bad = slots == 0;
      for (int32_t s = 0; s < slots; ++s) bad = bad || atoms[s] < 0 || atoms[s] >= N;
      if (bad) {
        std::printf("\n optimize: entry %d of \"%s\" (%d,%d,%d,%d,%d) is not a coordinate of "
                    "the %d atoms (types 1 to 5, atoms from 1)\n",
                    e + 1, key, v[0], v[1], v[2], v[3], v[4], N);
        run_fatal_stop();
      }
      list.push_back(c);
    }
    return list;
  };
  std::vector<InternalCoordinate> K = take_list(coords, 192 * N, "coordinates");
  std::vector<InternalCoordinate> fix = take_list(fixin, 3 * N, "fix");
  int32_t nk = static_cast<int32_t>(K.size());
  int32_t nfix = static_cast<int32_t>(fix.size());

  // 6. Constraints and their targets.
  Vec rfix(2 * static_cast<size_t>(nfix) + 1, 0.0);
  if (cartesian) nfix = 0;
  if (nfix > 0) {
    saddle = 0;
    fix.push_back({0, -1, -1, -1, -1});
    Vec current(nfix);
    icoord_evaluate(current.data(), nullptr, nullptr, mol->xyz, fix.data());
    for (int32_t j = 0; j < nfix; ++j) {
      const double factor = fix[j].type == 1 ? 1.8897259885789233 : 0.017453292519943295;
      rfix[j] = value[j] == -1000.0 ? current[j] : value[j] * factor;
      rfix[nfix + j] = value[nfix + j] == -1000.0 ? rfix[j] : value[nfix + j] * factor;
    }
  }
  // 7. The summary.
  std::printf("\n Geometry optimization options:\n Coordinates: %s\n Tolerance on gradient       = "
              "%10.8lf\n Tolerance on displacement   = %10.8lf\n Trust radius                = "
              "%10.8lf (max), %10.8lf (min)\n Maximum number of steps     = %10d\n",
              cartesian ? "cartesian" : "internal", tol[0], tol[1], trust[0], trust[1], steps);
  std::printf(exact ? " Exact hessian used\n" : " Updated hessian used\n");
  if (saddle) std::printf(" Saddle point search: follow = %d\n", follow + 1);
  // 8. The given coordinate list.
  if (nk > 0) {
    K.push_back({0, -1, -1, -1, -1});
    Vec values(nk);
    icoord_evaluate(values.data(), nullptr, nullptr, mol->xyz, K.data());
    print_coordinate_table(K.data(), nk, values.data());
  }
  // 9. The constraints.
  for (int32_t j = 0; j < nfix; ++j) {
    const double f = fix[j].type == 1 ? kBohrToAngstrom : kRadToDeg;
    std::printf(" constrained variable: type=%d i=%3d j=%3d k=%3d l=%3d, value=%12.6lf, %12.6lf\n",
                fix[j].type, fix[j].i + 1, fix[j].j + 1, fix[j].k + 1, fix[j].l + 1, rfix[j] * f,
                rfix[nfix + j] * f);
  }
  // 10, 11. The records.
  if (radius[1] == 0.0) radius[1] = radius[0];
  rec_write("Opt.state", 0, state, 8);
  put<int32_t>("Opt.cartesian", cartesian);
  put<int32_t>("Opt.exact", exact);
  put<int32_t>("Opt.gterm", gterm);
  rec_write("Opt.tolerance", 0, tol, 16);
  rec_write("Opt.trust", 0, trust, 24);
  rec_write("Opt.radius", 0, radius, 16);
  rec_write("Opt.bend", 0, bend, 16);
  rec_write("Opt.wr", 0, wr, 24);
  put<int32_t>("Opt.MaxSteps", steps);
  put<int32_t>("Opt.saddle", saddle);
  put<int32_t>("Opt.follow", follow);
  put<int32_t>("Opt.circle", circle);
  put<int32_t>("Opt.points", points);
  put<int32_t>("Opt.massw", massw);
  put<int32_t>("Opt.maximize", maximize);
  put<int32_t>("Opt.back", back);
  put<int32_t>("Opt.down", down);
  put<int32_t>("Opt.cubfit", cubfit);
  put<int32_t>("Opt.noise", noise);
  put<int32_t>("Opt.print", print);
  rec_write("Opt.minimize", 0, minimize, 8);
  rec_write("Opt.localize", 0, local, 8);
  put<double>("Opt.en", en);
  put<double>("Opt.de0", de0);
  put<int32_t>("Opt.Nfix", nfix);
  rec_write("Opt.Kfix", 0, fix.data(), 20 * static_cast<int64_t>(nfix));
  rec_write("Opt.Rfix", 0, rfix.data(), 16 * static_cast<int64_t>(nfix));
  put<int32_t>("Opt.step", -1);
  put<int32_t>("Opt.exits", 0);
  put<int32_t>("Opt.newgrid", 1);
  put<int32_t>("Opt.loggmin", 0);
  put<double>("Opt.dE", 0.0);
  put<int32_t>("Opt.NK", nk);
  if (nk > 0) rec_write("Opt.K", 0, K.data(), 20 * static_cast<int64_t>(nk + 1));
  const int64_t M = steps > 0 ? steps : 1;
  rec_allocate("Opt.kgrid", 4 * M);
  rec_allocate("Opt.E", 8 * M);
  rec_allocate("Opt.X", 8 * (M + 1) * n3);
  rec_allocate("Opt.G", 8 * (M + 1) * n3);
  rec_allocate("Opt.Gx", 8 * static_cast<int64_t>(n3));
  rec_allocate("Opt.Dx", 8 * static_cast<int64_t>(n3));
  rec_allocate("Opt.Tx", 8 * static_cast<int64_t>(n3) * (saddle > 1 ? saddle : 1));
  if (!cartesian) {
    rec_allocate("Opt.Vx", 8 * static_cast<int64_t>(n3) * n3);
    rec_allocate("Opt.XX", 8 * tri(n3));
  }
  mem_release(mol);
}

// ------------------------------------------------------------- the loop

void opt_run_optimize(void (*evaluate)(int32_t level)) {
  int32_t head[4] = {0, 0, 0, 0};  // exact, given Hessian, cartesian, steps
  if (run_state.master) {
    head[0] = get<int32_t>("Opt.exact");
    head[1] = get<int32_t>("haveE", 2);
    head[2] = get<int32_t>("Opt.cartesian");
    head[3] = get<int32_t>("Opt.MaxSteps");
    put<int32_t>("Opt.step", -1);
    put<int32_t>("Opt.conv", 0);
  }
  msg_transfer(head, 4, 1, 0, 'b');
  // Without a step there would be no energy and no result to report.
  if (head[3] < 1) {
    if (run_state.master)
      std::printf("\n optimize: steps=%d leaves no step to take: an optimisation needs steps= of 1 or more "
                  "(group \"optimize\")\n", head[3]);
    run_fatal_stop();
  }
  for (;;) {
    if (head[2] != 0)
      opt_step_cartesian();
    else
      opt_step_internal();
    int32_t state[2] = {0, 0};
    if (run_state.master) {
      state[0] = get<int32_t>("Opt.step");
      state[1] = get<int32_t>("Opt.exits");
    }
    msg_transfer(state, 2, 1, 0, 'b');
    if (state[1] != 0) break;
    int32_t level = 1;
    if (head[0] != 0) level = (state[0] == 0 && head[1] != 0) ? 1 : 2;
    evaluate(level);
  }
  int32_t converged = 0;
  if (run_state.master) {
    put<int32_t>("haveE", 0, 2);
    converged = get<int32_t>("Opt.conv");
  }
  msg_transfer(&converged, 1, 1, 0, 'b');
  // An optimisation that used up its steps stops the run: a following task
  // must not work on an unconverged structure.
  if (converged == 0) {
    if (run_state.master)
      std::printf("\n the optimisation did not converge within its %d steps (steps= of '$optimize'): the run "
                  "stops here\n", head[3]);
    run_fatal_stop();
  }
}

// ------------------------------------------------------------- Hessian update

namespace {

// The new current radius: l bounded by the smallest and largest radius,
// printed with the ratio f. Without a ratio (the last step did not move, so
// the Hessian predicts no gradient change) the radius is kept as it was.
double print_trust_test(bool have_ratio, double f, double l, const double* trust) {
  if (l < trust[1]) l = trust[1];
  if (l > trust[0]) l = trust[0];
  if (have_ratio)
    std::printf(" trust test =%10.7lf, trust radius =%10.7lf\n", f, l);
  else
    std::printf(" trust test skipped (the last step did not move), trust radius =%10.7lf\n", l);
  return l;
}

}  // namespace

void opt_update_hessian_history(double* H, const double* geometries, const double* gradients,
                                const double* w, const InternalCoordinate* list, int32_t n3,
                                int32_t n, int32_t b, int32_t saddle) {
  if (b <= 1) return;
  const size_t nn = static_cast<size_t>(n);
  Vec q(nn * b), g(nn * b), B(12 * nn), C(78 * nn);
  for (int32_t i = 0; i < b; ++i) {
    const double* x = geometries + static_cast<int64_t>(i) * n3;
    icoord_evaluate(q.data() + i * nn, B.data(), C.data(), x, list);
    icoord_internal_from_cartesian(g.data() + i * nn, gradients + static_cast<int64_t>(i) * n3, x,
                                   B.data(), w, list, n3, n);
  }
  // B and C now belong to the last point.
  const double* xl = geometries + static_cast<int64_t>(b - 1) * n3;
  const double* gl = gradients + static_cast<int64_t>(b - 1) * n3;
  Vec e(nn), dg(nn), h(nn), l(n3), s(n3), m(n3), r(nn);
  for (int32_t i = 1; i < b; ++i) {
    for (size_t k = 0; k < nn; ++k) {
      e[k] = q[i * nn + k] - q[(i - 1) * nn + k];
      dg[k] = g[i * nn + k] - g[(i - 1) * nn + k];
    }
    icoord_wrap_torsions(e.data(), list);
    icoord_internal_gradient_change(h.data(), e.data(), H, gl, nullptr, xl, B.data(), C.data(), w,
                                    list, n3, n);
    vec_fill(l.data(), 0.0, n3);
    vec_fill(s.data(), 0.0, n3);
    vec_fill(m.data(), 0.0, n3);
    icoord_bmatrix_transpose_add(l.data(), B.data(), e.data(), list);
    icoord_bmatrix_transpose_add(s.data(), B.data(), dg.data(), list);
    icoord_bmatrix_transpose_add(m.data(), B.data(), h.data(), list);
    const double E = vec_dot(e.data(), e.data(), n);
    const double Cd = vec_dot(dg.data(), e.data(), n);
    const double D = vec_dot(h.data(), e.data(), n);
    for (size_t k = 0; k < nn; ++k) r[k] = dg[k] - h[k];
    std::printf(" Hessian update: |dG| = %8.6lf, |dG - HdX| = %10.8lf\n",
                std::sqrt(vec_dot(dg.data(), dg.data(), n)), std::sqrt(vec_dot(r.data(), r.data(), n)));
    // A pair that would divide by zero, or (BFGS) whose gradient change does
    // not rise along the step, would corrupt the Hessian: it is skipped.  A
    // negative dX.H.dX only adds curvature and keeps the secant condition.
    const bool bad = saddle ? !(E > 0.0) : !(Cd > 0.0) || D == 0.0 || !std::isfinite(D);
    if (bad) {
      const char* what = saddle ? "dX.dX" : !(Cd > 0.0) ? "dG.dX" : "dX.H.dX";
      const double value = saddle ? E : !(Cd > 0.0) ? Cd : D;
      std::printf(" Hessian update skipped: %s = %.3e\n", what, value);
      continue;
    }
    for (int32_t a = 0; a < n3; ++a) {
      double* row = H + tri(a);
      for (int32_t c = 0; c <= a; ++c) {
        if (saddle) {
          row[c] += (l[a] * s[c] + s[a] * l[c]) / E - (l[a] * m[c] + m[a] * l[c]) / E -
                    ((Cd - D) / (E * E)) * l[a] * l[c];
        } else {
          row[c] += s[a] * s[c] / Cd - m[a] * m[c] / D;
        }
      }
    }
  }
}

// ------------------------------------------------------------- internal step

void opt_step_internal() {
  Molecule* mol = step_begin();
  if (mol == nullptr) return;
  const int32_t N = mol->natom;
  const int32_t n3 = 3 * N;
  const size_t N3 = static_cast<size_t>(n3);
  const int32_t exact = get<int32_t>("Opt.exact");
  const int32_t gterm = get<int32_t>("Opt.gterm");
  const int32_t saddle = get<int32_t>("Opt.saddle");
  const int32_t follow = get<int32_t>("Opt.follow");
  double tol[2], wr[3], trust[3];
  get_array("Opt.tolerance", tol, 2);
  get_array("Opt.wr", wr, 3);
  get_array("Opt.trust", trust, 3);
  const int32_t nfix = get<int32_t>("Opt.Nfix");
  const int32_t noise = get<int32_t>("Opt.noise");
  const int32_t print = get<int32_t>("Opt.print");
  const int32_t step = get<int32_t>("Opt.step");
  const int32_t grid = get<int32_t>("grid");

  std::printf("\n Geometry Optimization Step %d:\n", step + 1);
  double energy = 0.0;
  if (step >= 0) {
    energy = get<double>("Energy");
    put<double>("Opt.E", energy, step);
    std::printf(" Energy:        %15.8lf\n", energy);
    if (step >= 1)
      std::printf(" Energy change:     %11.8lf (actual)\n                    %11.8lf (predicted)\n",
                  energy - get<double>("Opt.E", step - 1), get<double>("Opt.dE"));
  }

  // Coordinate set, weights and the basis of independent combinations.
  std::vector<int32_t> fixpos;
  std::vector<InternalCoordinate> list = coordinate_list(mol, nfix, &fixpos);
  const int32_t n = static_cast<int32_t>(list.size()) - 1;
  const size_t nn = static_cast<size_t>(n);
  std::printf("  %4d cartesian, %4d internal coordinates\n", n3, n);
  double* x = mol->xyz;
  Vec q(nn), B(12 * nn), C(78 * nn), k(nn), w(nn);
  tim_section_local("Optimizer Coordinates", '-');
  icoord_evaluate(q.data(), B.data(), C.data(), x, list.data());
  icoord_model_force_constants(list.data(), x, mol->atomic_number, k.data());
  icoord_fill_by_type(list.data(), w.data(), wr[0], wr[1], wr[2]);
  for (int32_t j = 0; j < nfix; ++j) w[fixpos[j]] = 100.0;
  Vec sel(static_cast<size_t>(nfix) * nn, 0.0);
  for (int32_t j = 0; j < nfix; ++j) sel[j * nn + fixpos[j]] = 1.0;
  tim_section_local("Optimizer Coordinates", '+');
  Vec V(N3 * N3);
  int32_t m = 0;
  tim_section_local("Optimizer Metric", '-');
  const int32_t dependent = icoord_constrained_step_basis(V.data(), B.data(), w.data(), sel.data(),
                                                          list.data(), &m, n3, n, nfix);
  tim_section_local("Optimizer Metric", '+');
  if (dependent) run_fatal_stop();
  put_array("Opt.Vx", V.data(), static_cast<int64_t>(m) * n3);
  {
    Vec XX(tri(n3), 0.0);
    la_multiply_blocked(V.data(), V.data(), XX.data(), n3, m, n3, 1, -1, 0, 1.0, 0.0);
    put_array("Opt.XX", XX.data(), tri(n3));
  }
  std::printf("  %4d independent variables\n", m);
  if (m < n3 - 6) {
    // The coordinates no longer span the structure's degrees of freedom:
    // most often two atoms have come (nearly) onto each other, which a
    // model energy without a repulsion between them lets happen.
    print_coordinate_table(list.data(), n, q.data());
    int32_t ci = 0, cj = 1;
    double closest = -1.0;
    for (int32_t i = 0; i < mol->natom; ++i)
      for (int32_t j = i + 1; j < mol->natom; ++j) {
        const double dx = x[3 * i] - x[3 * j], dy = x[3 * i + 1] - x[3 * j + 1], dz = x[3 * i + 2] - x[3 * j + 2];
        const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (closest < 0.0 || r < closest) closest = r, ci = i, cj = j;
      }
    std::printf("\n too few.\n");
    std::printf(" the optimisation stops at step %d: its internal coordinates span %d independent directions, "
                "fewer than the structure's %d; the closest atoms, %d and %d, are %.3f A apart (has the structure "
                "collapsed?)\n", step + 1, m, n3 - 6, ci + 1, cj + 1, closest * kBohrToAngstrom);
    run_fatal_stop();
  }
  const int32_t mf = m - nfix;  // free directions

  Vec H(tri(n3));
  if (step < 0) {
    // The start call: the starting Hessian and gradient.
    const int32_t have = get<int32_t>("haveE", 2);
    Vec g(N3, 0.0);
    if (have > 0) {
      get_array("Hessian", H.data(), tri(n3));
      get_array("Gradient", g.data(), n3);
    } else if (have < 0) {
      get_array("Opt.Hx", H.data(), tri(n3));
      get_array("Opt.G", g.data(), n3);
    } else if (exact == 0) {
      vec_fill(H.data(), 0.0, tri(n3));
      icoord_cartesian_metric(H.data(), B.data(), B.data(), k.data(), list.data(), n3, n, 0);
    } else {
      vec_fill(H.data(), 0.0, tri(n3));
    }
    put_array("Opt.Hx", H.data(), tri(n3));
    put_array("Opt.G", g.data(), n3);
    if (!saddle) {
      if (print) {
        icoord_print_coordinate_input(list.data());
        print_coordinate_table(list.data(), n, q.data());
      }
    } else {
      Vec R(6 * N3);
      require_saddle_order(saddle, 0, n3 - opt_rigid_motion_vectors(R.data(), x, n3));
      require_followed_modes(follow, 1, m, "independent coordinate combinations");
      if (have == 0) {
        std::printf(" H for saddle: a transition-state search (saddle=1 in group '$optimize') starts along a mode of a\n"
                    " given Hessian. Run task=hessian at this structure and append the last eng> block of its output,\n"
                    " without the \"eng>\", to this input as group $energy; with that output in hessian.out and this\n"
                    " input in saddle.inp:\n"
                    "   awk '/^eng>\\$Energy/{b=\"\"} /^eng>/{sub(/^eng>/,\"\"); b=b $0 \"\\n\"} END{printf \"%%s\", b}' "
                    "hessian.out >> saddle.inp\n");
        print_missing_given_hessian(n3);
        run_fatal_stop();
      }
      Vec gq(nn);
      icoord_internal_from_cartesian(gq.data(), g.data(), x, B.data(), w.data(), list.data(), n3, n);
      if (gterm) {
        std::printf(" include g\n");
        vec_scale(gq.data(), -1.0, n);
        icoord_gradient_curvature(H.data(), C.data(), gq.data(), list.data(), n3, n, 0);
      }
      Vec F(tri(m)), U(static_cast<size_t>(m) * m), e(m);
      project_packed(F.data(), H.data(), V.data(), m, n3);
      la_eigen_symmetric(F.data(), U.data(), e.data(), m);
      Vec t(N3, 0.0);
      for (int32_t r = 0; r < m; ++r) vec_axpy(t.data(), V.data() + r * N3, U[follow * m + r], n3);
      put_array("Opt.Tx", t.data(), n3);
      std::printf(" Lowest eigenvalues:");
      for (int32_t r = 0; r <= follow + 1 && r < m; ++r) std::printf(" %8.5lf", e[r]);
      std::printf("\n chosen: %8.5lf\n", e[follow]);
    }
    write_step_end(grid, 0, 0);
    mem_release(mol);
    tim_section("Geometry Optimization", '+');
    return;
  }

  // 1. History depth on one grid.
  int32_t kgrid = 0;
  if (step > 0) kgrid = get<int32_t>("Opt.kgrid", step - 1) + (noise && get<int32_t>("Opt.newgrid") ? 1 : 0);
  put<int32_t>("Opt.kgrid", kgrid, step);
  int32_t L = 0;
  for (int32_t p = step - 1; p >= 0 && L < 2 && get<int32_t>("Opt.kgrid", p) == kgrid; --p) ++L;
  // 2. Gradient and geometry of this step.
  Vec gx(N3);
  get_array("Gradient", gx.data(), n3);
  put_array("Opt.X", x, n3, static_cast<int64_t>(step) * n3);
  put_array("Opt.G", gx.data(), n3, static_cast<int64_t>(step) * n3);
  // 3. The Hessian.
  if (exact) {
    get_array("Hessian", H.data(), tri(n3));
    put_array("Opt.Hx", H.data(), tri(n3));
  } else {
    get_array("Opt.Hx", H.data(), tri(n3));
    // The model start is the Cartesian form B^T diag(k) B of an internal-
    // coordinate Hessian at no gradient. At the first gradient its Cartesian
    // form also holds the gradient term sum_k g_k d2q_k/dx2: the step removes
    // that term again (key "gradient") and the transport to the new geometry
    // takes the kept Hessian for the whole Cartesian one.
    if (step == 0 && get<int32_t>("haveE", 2) == 0) {
      Vec g0(nn);
      icoord_internal_from_cartesian(g0.data(), gx.data(), x, B.data(), w.data(), list.data(), n3, n);
      icoord_gradient_curvature(H.data(), C.data(), g0.data(), list.data(), n3, n, 0);
      put_array("Opt.Hx", H.data(), tri(n3));
    }
  }
  // 4. Trust test and update.
  double f = 0.0;
  bool have_ratio = false;
  if (L >= 1) {
    Vec xp(N3), gp(N3), qp(nn), Bp(12 * nn), dq(nn), gq(nn), gqp(nn), p(nn);
    get_array("Opt.X", xp.data(), n3, static_cast<int64_t>(step - 1) * n3);
    get_array("Opt.G", gp.data(), n3, static_cast<int64_t>(step - 1) * n3);
    icoord_evaluate(qp.data(), Bp.data(), nullptr, xp.data(), list.data());
    for (size_t c = 0; c < nn; ++c) dq[c] = q[c] - qp[c];
    icoord_wrap_torsions(dq.data(), list.data());
    icoord_internal_from_cartesian(gq.data(), gx.data(), x, B.data(), w.data(), list.data(), n3, n);
    icoord_internal_from_cartesian(gqp.data(), gp.data(), xp.data(), Bp.data(), w.data(),
                                   list.data(), n3, n);
    icoord_internal_gradient_change(p.data(), dq.data(), H.data(), gx.data(), nullptr, x, B.data(),
                                    C.data(), w.data(), list.data(), n3, n);
    double dgp = 0.0, pp = 0.0;
    for (size_t c = 0; c < nn; ++c) {
      dgp += (gq[c] - gqp[c]) * p[c];
      pp += p[c] * p[c];
    }
    // A step that did not move predicts no gradient change (p = 0): there is
    // no ratio to test, and the radius is kept.
    have_ratio = pp > 0.0 && std::isfinite(dgp / pp);
    f = have_ratio ? dgp / pp - 1.0 : 0.0;
    if (!exact) {
      Vec xs(N3 * (L + 1)), gs(N3 * (L + 1));
      get_array("Opt.X", xs.data(), static_cast<int64_t>(L + 1) * n3, static_cast<int64_t>(step - L) * n3);
      get_array("Opt.G", gs.data(), static_cast<int64_t>(L + 1) * n3, static_cast<int64_t>(step - L) * n3);
      opt_update_hessian_history(H.data(), xs.data(), gs.data(), w.data(), list.data(), n3, n,
                                 L + 1, saddle);
      put_array("Opt.Hx", H.data(), tri(n3));
    }
  }
  // 5. Hessian and gradient in the basis of independent combinations.
  Vec Hc(H);  // the Hessian kept in "Opt.Hx", transported below
  Vec gq(nn);
  if (gterm || exact || step > 0) {
    std::printf(" include g\n");
    icoord_internal_from_cartesian(gq.data(), gx.data(), x, B.data(), w.data(), list.data(), n3, n);
    vec_scale(gq.data(), -1.0, n);
    icoord_gradient_curvature(H.data(), C.data(), gq.data(), list.data(), n3, n, 0);
  }
  Vec e(m > 0 ? m : 1);
  for (int32_t blk = 0; blk < 2; ++blk) {
    const int32_t r0 = blk == 0 ? 0 : mf, r = blk == 0 ? mf : nfix;
    if (r <= 0) continue;
    Vec F(tri(r)), U(static_cast<size_t>(r) * r);
    project_packed(F.data(), H.data(), V.data() + r0 * N3, r, n3);
    la_eigen_symmetric(F.data(), U.data(), e.data() + r0, r);
    rotate_rows(V.data() + r0 * N3, U.data(), r, n3);
  }
  Vec gh(m > 0 ? m : 1, 0.0), kept(nfix > 0 ? nfix : 1, 0.0);
  for (int32_t r = 0; r < m; ++r) gh[r] = vec_dot(V.data() + r * N3, gx.data(), n3);
  for (int32_t j = 0; j < nfix; ++j) {
    kept[j] = gh[mf + j];
    gh[mf + j] = 0.0;
  }
  // 10. The internal gradient W B V^T g^ and its Cartesian image.
  Vec cart(N3, 0.0), gint(nn), bt(N3, 0.0);
  for (int32_t r = 0; r < m; ++r) vec_axpy(cart.data(), V.data() + r * N3, gh[r], n3);
  icoord_bmatrix_times(gint.data(), B.data(), cart.data(), list.data(), n);
  vec_multiply_elementwise(gint.data(), gint.data(), w.data(), n);
  icoord_bmatrix_transpose_add(bt.data(), B.data(), gint.data(), list.data());
  const double gmax = vec_max_abs(gint.data(), n);
  std::printf(" max. gradient     = %9.7lf (internal), %9.7lf (cartesian)\n", gmax,
              vec_max_abs(bt.data(), n3));
  // 6. Trust radius.
  if (L >= 1) {
    const double a = std::fabs(f);
    double l = trust[2];
    if (have_ratio && !saddle) {
      const double dE = energy - get<double>("Opt.E", step - 1);
      l = (dE > 0.0 || a > 1.5) ? trust[2] / 2.0 : trust[2];
      if (dE < 0.0 ? a < 1.0 : a < 0.25) l *= kSqrt2;
    } else if (have_ratio) {
      l = (vec_max_abs(bt.data(), n3) > 0.0 && a > 0.5) ? trust[2] / 2.0 : trust[2];
      if (a < 0.25) l *= kSqrt2;
    }
    trust[2] = print_trust_test(have_ratio, f, l, trust);
  }
  // 11. Saddle following.
  Vec tq(nn, 0.0);
  if (saddle && mf > 0) {
    Vec t(N3), bq(nn), b2(N3, 0.0);
    get_array("Opt.Tx", t.data(), n3);
    icoord_bmatrix_times(bq.data(), B.data(), t.data(), list.data(), n);
    vec_multiply_elementwise(bq.data(), bq.data(), w.data(), n);
    icoord_bmatrix_transpose_add(b2.data(), B.data(), bq.data(), list.data());
    int32_t j = 0;
    double best = -1.0;
    for (int32_t r = 0; r < mf; ++r) {
      const double o = std::fabs(vec_dot(V.data() + r * N3, b2.data(), n3));
      if (o > best) {
        best = o;
        j = r;
      }
    }
    std::swap(e[0], e[j]);
    std::swap(gh[0], gh[j]);
    for (int32_t c = 0; c < n3; ++c) std::swap(V[c], V[j * N3 + c]);
    icoord_bmatrix_times(tq.data(), B.data(), V.data(), list.data(), n);
    std::printf(" curvature = %8.5lf, overlap = %6.4lf\n", e[0], best);
    e[0] = -e[0];
    gh[0] = -gh[0];
  }
  // 12. Trust-region step with a level shift found by bisection.
  Vec s(m > 0 ? m : 1, 0.0), dx(N3), dq(nn);
  auto make_step = [&](double mu) {
    for (int32_t r = 0; r < m; ++r) s[r] = -gh[r] / (e[r] + mu);
    vec_fill(dx.data(), 0.0, n3);
    for (int32_t r = 0; r < m; ++r) vec_axpy(dx.data(), V.data() + r * N3, s[r], n3);
    icoord_bmatrix_times(dq.data(), B.data(), dx.data(), list.data(), n);
    return vec_max_abs(dq.data(), n);
  };
  double emin = 0.0;
  for (int32_t r = 0; r < m; ++r)
    if (r == 0 || e[r] < emin) emin = e[r];
  double mu = 0.0;
  double d = m > 0 ? make_step(0.0) : 0.0;
  const double radius = trust[2];
  if (m > 0 && (emin < 0.0 || d > radius)) {
    double lo = emin < 0.0 ? 1.0000000001 * std::fabs(emin) : 0.0;
    double hi = lo + 1e10;
    for (int32_t it = 0; it < 128; ++it) {
      mu = (lo + hi) / 2.0;
      d = make_step(mu);
      if (d > radius)
        lo = mu;
      else
        hi = mu;
      if (hi - lo <= 1e-10 * hi) break;
    }
    std::printf(" Lagrangian multiplier = %10.6lf\n", mu);
  }
  trust[2] = d;
  put_array("Opt.trust", trust, 3);
  if (saddle && mf > 0) {
    e[0] = -e[0];
    gh[0] = -gh[0];
  }
  double dE = 0.0;
  for (int32_t r = 0; r < m; ++r) dE += s[r] * gh[r] + e[r] * s[r] * s[r] / 2.0;
  put<double>("Opt.dE", dE);
  // 16. Constraints: the constraint components move the constrained
  // coordinates onto their targets to first order.
  if (nfix > 0) {
    Vec target(nfix), r(nfix), A(static_cast<size_t>(nfix) * nfix), bq(nn);
    get_array("Opt.Rfix", target.data(), nfix);
    std::vector<InternalCoordinate> cl(nfix + 1);
    for (int32_t j = 0; j < nfix; ++j) {
      r[j] = q[fixpos[j]] - target[j];
      cl[j] = list[fixpos[j]];
    }
    cl[nfix] = {0, -1, -1, -1, -1};
    icoord_wrap_torsions(r.data(), cl.data());
    for (int32_t kk = 0; kk < nfix; ++kk) {
      icoord_bmatrix_times(bq.data(), B.data(), V.data() + (mf + kk) * N3, list.data(), n);
      for (int32_t l = 0; l < nfix; ++l) A[kk * nfix + l] = bq[fixpos[l]];
    }
    Vec M(tri(nfix)), U(static_cast<size_t>(nfix) * nfix), ev(nfix);
    for (int32_t i = 0, p = 0; i < nfix; ++i)
      for (int32_t j = 0; j <= i; ++j) M[p++] = vec_dot(A.data() + i * nfix, A.data() + j * nfix, nfix);
    la_eigen_symmetric(M.data(), U.data(), ev.data(), nfix);
    if (ev[0] <= 1e-8) {
      std::printf("s:");
      for (int32_t i = 0; i < nfix; ++i) std::printf(" %12.8lf", ev[i]);
      std::printf("\nv:\n");
      Vec UA(static_cast<size_t>(nfix) * nfix, 0.0);
      la_multiply_blocked(U.data(), A.data(), UA.data(), nfix, nfix, nfix, -1, -1, -1, 1.0, 0.0);
      vec_print_matrix(UA.data(), nfix, -nfix, 8);
      std::printf("\n Constraints are not independent!\n");
      run_fatal_stop();
    }
    // s_c = -M^-1 A r through the eigenpairs of M.
    Vec Ar(nfix, 0.0);
    for (int32_t i = 0; i < nfix; ++i) Ar[i] = vec_dot(A.data() + i * nfix, r.data(), nfix);
    for (int32_t i = 0; i < nfix; ++i) {
      double sum = 0.0;
      for (int32_t p = 0; p < nfix; ++p)
        sum += U[p * nfix + i] * vec_dot(U.data() + p * nfix, Ar.data(), nfix) / ev[p];
      s[mf + i] = -sum;
    }
    for (int32_t j = 0; j < nfix; ++j) gh[mf + j] = kept[j];
  }
  // 17. Displacement and the new geometry.
  vec_fill(dx.data(), 0.0, n3);
  for (int32_t r = 0; r < m; ++r) vec_axpy(dx.data(), V.data() + r * N3, s[r], n3);
  icoord_bmatrix_times(dq.data(), B.data(), dx.data(), list.data(), n);
  std::printf(" max. displacement = %9.7lf (internal), %9.7lf (cartesian)\n",
              vec_max_abs(dq.data(), n), vec_max_abs(dx.data(), n3));
  if (print) {
    std::printf("    i     g(i)       h(i)       d(i)   \n");
    for (int32_t r = 0; r < m; ++r) std::printf("%5d %10.6lf %10.6lf %10.6lf \n", r + 1, gh[r], e[r], s[r]);
  }
  Vec qt(nn), xn(x, x + n3);
  for (size_t c = 0; c < nn; ++c) qt[c] = q[c] + dq[c];
  icoord_to_cartesian_geometry(xn.data(), qt.data(), w.data(), list.data(), n3, n, 1);
  {
    // Best superposition on the old structure, about the old centroid.
    double c0[3] = {0, 0, 0}, value = 0.0;
    for (int32_t a = 0; a < N; ++a)
      for (int t = 0; t < 3; ++t) c0[t] += x[3 * a + t] / N;
    Vec old(x, x + n3);
    if (N > 1) rig_superpose_iterative(&value, nullptr, nullptr, xn.data(), old.data(), nullptr, N, 1);
    double c1[3] = {0, 0, 0};
    for (int32_t a = 0; a < N; ++a)
      for (int t = 0; t < 3; ++t) c1[t] += xn[3 * a + t] / N;
    for (int32_t a = 0; a < N; ++a)
      for (int t = 0; t < 3; ++t) xn[3 * a + t] += c0[t] - c1[t];
  }
  Vec dqt(nn), dxn(N3);
  for (size_t c = 0; c < nn; ++c) dqt[c] = qt[c] - q[c];
  icoord_wrap_torsions(dqt.data(), list.data());
  for (size_t c = 0; c < N3; ++c) dxn[c] = xn[c] - x[c];
  const double dmax = vec_max_abs(dqt.data(), n);
  std::printf(" max. displacement = %9.7lf (internal), %9.7lf (cartesian)\n", dmax,
              vec_max_abs(dxn.data(), n3));
  if (print) {
    const InternalCoordinateColumn cols[4] = {{"Old value", q.data(), 1},
                                              {"Gradient", gint.data(), 0},
                                              {"Change", dqt.data(), 1},
                                              {"New value", qt.data(), 1}};
    out_print_internal_coordinates(list.data(), n, 4, cols);
  }
  // 8. Convergence.
  if (finish_step(mol, step, energy, gmax < tol[0] && dmax < tol[1])) return;
  // 18. Transport of the Hessian (and the followed mode) to the new geometry.
  tim_section_local("Optimizer Hessian Transport", '-');
  {
    Vec q1(nn), B1(12 * nn), C1(78 * nn), P(tri(n3), 0.0), Vp(N3 * N3);
    icoord_evaluate(q1.data(), B1.data(), C1.data(), xn.data(), list.data());
    int32_t mp = 0;
    icoord_constrained_step_basis(Vp.data(), B.data(), w.data(), nullptr, list.data(), &mp, n3, n, 0);
    la_multiply_blocked(Vp.data(), Vp.data(), P.data(), n3, mp, n3, 1, -1, 0, 1.0, 0.0);
    Vec O(tri(n3));
    // The Hessian, the gradient and the projector belong to the old
    // geometry, the source of the transport; the new one is its target.
    icoord_transport_cartesian_hessian(O.data(), Hc.data(), gx.data(), P.data(), q.data(), B.data(),
                                       C.data(), q1.data(), B1.data(), C1.data(), w.data(), list.data(),
                                       n3, n);
    put_array("Opt.Hx", O.data(), tri(n3));
    if (saddle) {
      Vec t(N3);
      icoord_to_cartesian_step(t.data(), tq.data(), xn.data(), B1.data(), w.data(), list.data(), n3, n);
      put_array("Opt.Tx", t.data(), n3);
    }
  }
  tim_section_local("Optimizer Hessian Transport", '+');
  const int32_t decision = grid_decision(step, gmax);
  vec_copy(x, xn.data(), n3);
  mol_write("Molecule", mol);
  print_molecule_group(mol, "mol>");
  out_print_atomic_coordinates(mol->atomic_number, x, N, 0);
  if (print) out_print_energy_block(nullptr, nullptr, "Opt.Hx", nullptr, nullptr, nullptr, nullptr, N, "opt>", -1);
  write_step_end(decision, step + 1, 0);
  mem_release(mol);
  tim_section("Geometry Optimization", '+');
}

// ------------------------------------------------------------- Cartesian step

void opt_step_cartesian() {
  Molecule* mol = step_begin();
  if (mol == nullptr) return;
  const int32_t N = mol->natom;
  const int32_t n3 = 3 * N;
  const size_t N3 = static_cast<size_t>(n3);
  const int32_t exact = get<int32_t>("Opt.exact");
  const int32_t saddle = get<int32_t>("Opt.saddle");
  const int32_t follow = get<int32_t>("Opt.follow");
  double tol[2], trust[3];
  get_array("Opt.tolerance", tol, 2);
  get_array("Opt.trust", trust, 3);
  const int32_t step = get<int32_t>("Opt.step");
  const int32_t grid = get<int32_t>("grid");
  const int32_t print = get<int32_t>("Opt.print");
  std::printf("\n Geometry Optimization Step %d:\n", step + 1);
  if (mol->cells > 1) {
    // The images of a periodic structure must match its replication counts;
    // Cartesian steps of cell parameters are not part of this build.
    std::printf("\n Cartesian optimisation of periodic structures (%d cell images) is not "
                "available in this build\n", mol->cells);
    run_fatal_stop();
  }
  const int32_t ns = saddle;
  Vec H(tri(n3));
  Vec R(6 * N3);
  const int32_t r = opt_rigid_motion_vectors(R.data(), mol->xyz, n3);
  const int32_t nf = n3 - r;

  if (step < 0) {
    require_saddle_order(saddle, 1, nf);
    if (ns > 0) require_followed_modes(follow, ns, nf, "free directions (the rigid motions left out)");
    const int32_t have = get<int32_t>("haveE", 2);
    if (have != 0)
      get_array("Hessian", H.data(), tri(n3));
    else
      vec_fill(H.data(), 0.0, tri(n3));
    if (exact == 0 && have == 0) {
      if (saddle) {
        std::printf(" we need a hessian.\n");
        print_missing_given_hessian(n3);
        run_fatal_stop();
      }
      opt_build_model_hessian(H.data(), mol->xyz, mol->atomic_number, N);
      vec_shift_diagonal(H.data(), 0.0009765625, n3, 0);
    }
    put_array("Opt.Hx", H.data(), tri(n3));
    if (saddle && !exact) {
      Vec Vv(N3 * N3), e(N3);
      la_shift_directions(H.data(), R.data(), 1000.0, n3, r);
      la_eigen_symmetric(H.data(), Vv.data(), e.data(), n3);
      la_select_max_overlap(R.data(), Vv.data(), e.data(), n3, r);
      la_sort_eigenpairs(Vv.data(), e.data(), n3, nf, 5);
      std::printf(" Lowest eigenvalues:");
      const int32_t shown = ns + 3 + follow < nf ? ns + 3 + follow : nf;
      for (int32_t i = 0; i < shown; ++i) std::printf("%10.6lf", e[i]);
      std::printf("\n");
      for (int32_t j = 0; j < ns && follow + j < nf; ++j) {
        const double* v = Vv.data() + (follow + j) * N3;
        put_array("Opt.Tx", v, n3, static_cast<int64_t>(j) * n3);
        std::printf("\n following eigenvector %d with eigenvalue %10.6lf\n", follow + j + 1, e[follow + j]);
        for (int32_t a = 0; a < N; ++a)
          std::printf(" %4d %10.6lf%10.6lf%10.6lf\n", a + 1, v[3 * a], v[3 * a + 1], v[3 * a + 2]);
      }
    }
    write_step_end(grid, 0, 0);
    mem_release(mol);
    tim_section("Geometry Optimization", '+');
    return;
  }

  // 1, 2. Energy, gradient, Hessian.
  const double energy = get<double>("Energy");
  std::printf(" Energy:        %15.8lf\n", energy);
  if (step >= 1)
    std::printf(" Energy change:     %11.8lf (actual)\n                    %11.8lf (predicted)\n",
                energy - get<double>("Opt.E"), get<double>("Opt.dE"));
  Vec g(N3);
  get_array("Gradient", g.data(), n3);
  if (exact) {
    get_array("Hessian", H.data(), tri(n3));
    put_array("Opt.Hx", H.data(), tri(n3));
  } else {
    get_array("Opt.Hx", H.data(), tri(n3));
  }
  // 3. Trust test and update.
  if (step >= 1 && get<int32_t>("Opt.newgrid") == 0) {
    Vec gp(N3), d(N3), y(N3), p(N3);
    get_array("Opt.Gx", gp.data(), n3);
    get_array("Opt.Dx", d.data(), n3);
    for (size_t c = 0; c < N3; ++c) y[c] = g[c] - gp[c];
    vec_matrix_vector(H.data(), d.data(), p.data(), n3, n3, 0, 1.0, 0.0);
    const double yp = vec_dot(y.data(), p.data(), n3), pp = vec_dot(p.data(), p.data(), n3);
    const bool have_ratio = pp > 0.0 && std::isfinite(yp / pp);
    const double f = have_ratio ? yp / pp - 1.0 : 0.0;
    const double a = std::fabs(f);
    const double dEp = get<double>("Opt.dE");
    double l = trust[2];
    if (have_ratio && !saddle) {
      l = (dEp > 0.0 || a > 1.5) ? trust[2] / 2.0 : trust[2];
      if (dEp < 0.0 ? a < 1.0 : a < 0.25) l *= kSqrt2;
    } else if (have_ratio) {
      l = a > 0.5 ? trust[2] / 2.0 : trust[2];
      if (a < 0.25) l *= kSqrt2;
    }
    trust[2] = print_trust_test(have_ratio, f, l, trust);
    put_array("Opt.trust", trust, 3);
    if (!exact) {
      la_hessian_update(H.data(), d.data(), y.data(), n3, saddle ? 1 : 0);
      put_array("Opt.Hx", H.data(), tri(n3));
    }
  }
  // 4. This step's energy and gradient.
  put<double>("Opt.E", energy);
  put_array("Opt.Gx", g.data(), n3);
  // 5, 6. Rigid motions shifted out; eigenpairs of the free directions first.
  Vec Vv(N3 * N3), e(N3);
  la_shift_directions(H.data(), R.data(), 100.0, n3, r);
  la_eigen_symmetric(H.data(), Vv.data(), e.data(), n3);
  la_select_max_overlap(R.data(), Vv.data(), e.data(), n3, r);
  la_sort_eigenpairs(Vv.data(), e.data(), n3, nf, 5);
  // 7. Gradient in the eigenbasis and its free Cartesian image.
  Vec gh(N3, 0.0), img(N3, 0.0);
  for (int32_t i = 0; i < n3; ++i) gh[i] = vec_dot(Vv.data() + i * N3, g.data(), n3);
  for (int32_t i = 0; i < nf; ++i) vec_axpy(img.data(), Vv.data() + i * N3, gh[i], n3);
  const double gmax = max_atom_norm(img.data(), n3);
  std::printf(" Max. Gradient     = %11.9lf%s\n", gmax, gmax < tol[0] ? " +" : "");
  // 8. Saddle following: the directions overlapping most with the followed
  // modes come first.
  Vec T(N3 * (ns > 0 ? ns : 1), 0.0);
  Vec overlap(static_cast<size_t>(nf) * (ns > 0 ? ns : 1), 0.0);
  if (ns > 0 && nf > 0) {
    if (step == 0) {
      for (int32_t j = 0; j < ns && follow + j < nf; ++j)
        vec_copy(T.data() + j * N3, Vv.data() + (follow + j) * N3, n3);
    } else {
      get_array("Opt.Tx", T.data(), static_cast<int64_t>(ns) * n3);
    }
    Vec weight(nf);
    for (int32_t i = 0; i < nf; ++i) {
      weight[i] = 0.0;
      for (int32_t j = 0; j < ns; ++j) {
        const double o = vec_dot(Vv.data() + i * N3, T.data() + j * N3, n3);
        weight[i] += o * o;
      }
    }
    std::vector<int32_t> chosen, order;
    std::vector<char> taken(nf, 0);
    for (int32_t j = 0; j < ns && j < nf; ++j) {
      int32_t best = -1;
      for (int32_t i = 0; i < nf; ++i)
        if (!taken[i] && (best < 0 || weight[i] > weight[best])) best = i;
      taken[best] = 1;
    }
    for (int32_t i = 0; i < nf; ++i)
      if (taken[i]) order.push_back(i);
    for (int32_t i = 0; i < n3; ++i)
      if (i >= nf || !taken[i]) order.push_back(i);
    Vec V2(N3 * N3), e2(N3), g2(N3);
    for (int32_t i = 0; i < n3; ++i) {
      vec_copy(V2.data() + i * N3, Vv.data() + order[i] * N3, n3);
      e2[i] = e[order[i]];
      g2[i] = gh[order[i]];
    }
    Vv.swap(V2);
    e.swap(e2);
    gh.swap(g2);
    const int32_t nt = ns < nf ? ns : nf;
    for (int32_t i = 0; i < nf; ++i)
      for (int32_t j = 0; j < ns; ++j)
        overlap[i * ns + j] = vec_dot(Vv.data() + i * N3, T.data() + j * N3, n3);
    for (int32_t j = 0; j < nt; ++j) put_array("Opt.Tx", Vv.data() + j * N3, n3, static_cast<int64_t>(j) * n3);
    for (int32_t j = 0; j < nt; ++j) {
      e[j] = -e[j];
      gh[j] = -gh[j];
    }
  }
  // 9. Trust-region step over the free directions.
  Vec s(N3, 0.0), dx(N3, 0.0);
  double mu = 0.0;
  if (nf > 0)
    la_trust_region_step_blocks(dx.data(), s.data(), gh.data(), e.data(), Vv.data(), &mu,
                                trust[2], n3, nf, 3);
  double dE = (vec_dot(gh.data(), s.data(), nf) - mu * vec_dot(s.data(), s.data(), nf)) / 2.0;
  put<double>("Opt.dE", dE);
  const int32_t nt = ns < nf ? ns : nf;
  for (int32_t j = 0; j < nt; ++j) {
    e[j] = -e[j];
    gh[j] = -gh[j];
  }
  // 10. The table.
  std::printf("    i     g(i)       h(i)       d(i)   \n");
  for (int32_t i = 0; i < n3; ++i) {
    const bool free_dir = i < nf;
    std::printf("%5d %10.6lf %10.6lf %10.6lf", i + 1, free_dir ? gh[i] : 0.0, free_dir ? e[i] : 0.0,
                free_dir ? s[i] : 0.0);
    if (i < nt) {
      std::printf("  c =");
      for (int32_t j = 0; j < ns; ++j) std::printf(" %8.5lf", overlap[i * ns + j]);
    }
    std::printf("\n");
  }
  if (mu != 0.0) std::printf(" Lagrangian multiplier = %10.6lf\n", mu);
  // 11. Displacement.
  put_array("Opt.Dx", dx.data(), n3);
  const double dmax = max_atom_norm(dx.data(), n3);
  std::printf(" Max. Displacement = %11.9lf%s\n\n", dmax, dmax < tol[1] ? " +" : "");
  // 12. Convergence.
  if (finish_step(mol, step, energy, gmax < tol[0] && dmax < tol[1])) return;
  // 13. The new geometry.
  vec_axpy(mol->xyz, dx.data(), 1.0, n3);
  mol_write("Molecule", mol);
  print_molecule_group(mol, "mol>");
  out_print_atomic_coordinates(mol->atomic_number, mol->xyz, N, 0);
  const int32_t decision = grid_decision(step, gmax);
  if (print) out_print_energy_block(nullptr, nullptr, "Opt.Hx", nullptr, nullptr, nullptr, nullptr, N, "opt>", -1);
  write_step_end(decision, step + 1, 0);
  mem_release(mol);
  tim_section("Geometry Optimization", '+');
}

}  // namespace kelvane
