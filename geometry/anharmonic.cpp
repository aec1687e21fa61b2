// Anharmonic corrections along normal modes: the energy is scanned along each
// chosen mode in steps of its oscillator length until it passes six and a
// half harmonic quanta, interpolated by a natural cubic spline, and the
// one-dimensional vibrational Hamiltonian is diagonalised in eight
// harmonic-oscillator functions. Every result of the scans is printed as a
// "$surface" group ("surf>" lines) so that a later run can resume.
#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/packed_index.h"
#include "geometry/transforms.h"
#include "geometry/vibrations.h"
#include "linalg/eigen.h"
#include "linalg/ortho.h"
#include "linalg/print.h"
#include "linalg/special.h"
#include "linalg/vector.h"
#include "molecule/molecule.h"
#include "molecule/output.h"
#include "runtime/runtime.h"
#include "scf/atom_shells.h"

namespace kelvane {

namespace {

using Vec = std::vector<double>;

// With the shared centre a scan made here holds at most 2 * 7 + 1 = 15 points, well inside the
// kRow entries of a row.
constexpr int32_t kMaxPointsPerSide = 7;
// Compared with 0.5 + dE / w, so the zero-point half quantum counts and a side ends once dE
// exceeds six quanta.
constexpr double kEnoughLevels = 6.5;
// Odd, so that the middle point of the symmetric grid (index 25) falls exactly on x = 0.
constexpr int32_t kSplinePoints = 51;
constexpr double kSplineHalfWidth = 8.0;  // oscillator lengths
constexpr int32_t kBasisSize = 8;
constexpr int32_t kLevels = 4;
// Also the stride of the printed x( ) and vx( ) indices: with another value, groups printed by
// earlier runs would be read into the wrong rows.
constexpr int32_t kRow = 100;  // capacity of one scan
constexpr double kRigidThreshold = 1e-12;
constexpr double kHartreeToWavenumber = 219474.6;
constexpr double kHartreeToKcal = 627.5095515769344;
// Marks vo as absent from the input; zero could not serve, being a valid number.
constexpr double kNotGiven = 1e300;

void write_int(const char* name, int32_t v) { rec_write(name, 0, &v, 4); }

// The master's state of the task.
struct Surface {
  // nv counts the vibrations without the rigid motions; -1 means that the input gave no modes and
  // they must come from the Hessian.
  int32_t N = 0, n3 = 0, nv = -1;
  Vec x0, W;
  std::vector<int32_t> mv, nx;
  // h holds the eigenvalues, the squares of the harmonic frequencies. The extra row exists because
  // the group numbers the scan of mode j (from 0) as row j + 1; the rows are moved down after
  // reading.
  Vec h, r, x, vx;  // r: modes as rows of 3N; x, vx: rows of kRow (one extra row)
  double vo = kNotGiven;
  std::vector<char> selected;
};

// Sizes the arrays for 3N modes before the variable table takes their addresses; a later
// reassignment of a vector would leave the table pointing at freed storage.
void read_surface_group(Surface* s) {
  const int32_t n3 = s->n3;
  s->mv.assign(n3, 0);
  s->nx.assign(n3, 0);
  s->h.assign(n3, 0.0);
  s->r.assign(static_cast<size_t>(n3) * n3, 0.0);
  s->x.assign(static_cast<size_t>(kRow) * (n3 + 1), 0.0);
  s->vx.assign(s->x.size(), 0.0);
  const InputVariable vars[] = {
      {"mv", 1, n3, s->mv.data()},
      {"nv", 1, 1, &s->nv, -1, static_cast<double>(n3)},
      {"vo", 2, 1, &s->vo},
      {"h", 2, n3, s->h.data()},
      {"r", 2, n3 * n3, s->r.data()},
      {"nx", 1, n3, s->nx.data(), 0, kRow},
      {"x", 2, kRow * (n3 + 1), s->x.data()},
      {"vx", 2, kRow * (n3 + 1), s->vx.data()},
  };
  if (inp_read_group(stdin, "surface", static_cast<int32_t>(sizeof vars / sizeof vars[0]), vars) != 0)
    run_fatal_stop();
  // The scan energies in the group are differences from the reference, so modes given without vo
  // would have no zero to refer to.
  if (s->nv >= 0 && s->vo == kNotGiven) {
    std::printf("\n surface: nv=%d gives the modes but no reference energy vo=\n", s->nv);
    run_fatal_stop();
  }
  s->selected.assign(n3, 0);
  // A first entry of zero, which is also the state when mv is not given, selects all modes.
  // Otherwise the list ends at its first entry outside 1..3N: mv = 3, 1, 0 selects modes 3 and 1,
  // and repeats do no harm.
  if (n3 > 0 && s->mv[0] == 0) {
    for (int32_t j = 0; j < n3; ++j) s->selected[j] = 1;
  } else {
    for (int32_t k = 0; k < n3 && s->mv[k] >= 1 && s->mv[k] <= n3; ++k) s->selected[s->mv[k] - 1] = 1;
  }
}

// The modes of the mass-weighted Hessian as Cartesian rows x_j = W q_j,
// rigid motions last.
void modes_from_hessian(Surface* s, double* e0, const double* xyz) {
  // H is a packed lower triangle. The rigid motions are treated while H is still Cartesian, then
  // both indices are scaled by W = 1 / sqrt(mass) and the result is diagonalised.
  const int32_t n3 = s->n3;
  rec_read("Energy", 0, e0, 8);
  Vec H(static_cast<size_t>(n3) * (n3 + 1) / 2), R(static_cast<size_t>(6) * n3), V(static_cast<size_t>(n3) * n3);
  rec_read("Hessian", 0, H.data(), 8 * static_cast<int64_t>(H.size()));
  const int32_t rigid = opt_rigid_motion_vectors(R.data(), xyz, n3);
  s->nv = n3 - rigid;
  la_shift_directions(H.data(), R.data(), 0.0, n3, rigid);
  for (int32_t i = 0; i < n3; ++i)
    for (int32_t j = 0; j <= i; ++j) H[packed_index(i, j)] *= s->W[i] * s->W[j];
  la_jacobi_eigen(H.data(), V.data(), s->h.data(), n3, 0);
  for (int32_t j = 0; j < n3; ++j) {
    // Turns the mass-weighted eigenvector into Cartesian displacements, so that a step t along the
    // row is a step t in the mass-weighted coordinate; the rows are therefore not of unit length.
    for (int32_t i = 0; i < n3; ++i) V[static_cast<size_t>(j) * n3 + i] *= s->W[i];
    if (std::fabs(s->h[j]) < kRigidThreshold) s->h[j] = 1000.0;
  }
  la_sort_eigenpairs(V.data(), s->h.data(), n3, n3, 1);
  s->r = V;
}

}  // namespace

void vib_spline_scan(double* xs, double* vs, const double* x, const double* v, double /*eigenvalue*/,
                     double b, int32_t p, int32_t n) {
  // Fits a natural spline through n points with ascending x and samples it on p equidistant points
  // from -b to b; p must be at least 2. With p = 51, i = 0 gives -b, i = 25 gives 0 and i = 50
  // gives b.
  Vec m(n);
  atom_spline_moments(x, v, m.data(), n - 1);
  for (int32_t i = 0; i < p; ++i) {
    xs[i] = (2 * i + 1 - p) * b / (p - 1);
    vs[i] = vec_spline_value(x, v, m.data(), n - 1, xs[i]);
  }
}

void vib_oscillator_hamiltonian(double* H, const double* x, const double* v, double c, int32_t p, int32_t nb) {
  // c is the squared frequency w * w and must be positive; a = sqrt(w) scales x to the
  // dimensionless u. The basis is that of the harmonic oscillator with this w, so a purely
  // harmonic v gives a nearly diagonal H with w * (k + 1/2).
  const double a = std::pow(c, 0.25);
  std::vector<double> norm(nb), f(nb), herm(nb);
  norm[0] = std::sqrt(a / 1.7724538509055159);
  // Builds the factor 1 / sqrt(2^k k!) step by step, which avoids large factorials.
  for (int32_t k = 1; k < nb; ++k) norm[k] = norm[k - 1] * std::sqrt(0.5 / k);
  for (size_t k = 0; k < static_cast<size_t>(nb) * (nb + 1) / 2; ++k) H[k] = 0.0;
  for (int32_t i = 0; i < p; ++i) {
    const double u = a * x[i];
    herm[0] = 1.0;
    if (nb > 1) herm[1] = 2.0 * u;
    // Recurrence of the Hermite polynomials; k = 2 gives 2u * 2u - 2 * 1 = 4u^2 - 2.
    for (int32_t k = 2; k < nb; ++k) herm[k] = 2.0 * u * herm[k - 1] - 2.0 * (k - 1) * herm[k - 2];
    const double g = std::exp(-u * u / 2.0);
    for (int32_t k = 0; k < nb; ++k) f[k] = norm[k] * herm[k] * g;
    // Trapezoid weights: half the distance between both neighbours inside, half of the single
    // interval at the ends. Uneven grids work too, but p must be at least 2.
    const double d = i == 0 ? (x[1] - x[0]) / 2.0 : i == p - 1 ? (x[p - 1] - x[p - 2]) / 2.0 : (x[i + 1] - x[i - 1]) / 2.0;
    for (int32_t k = 0; k < nb; ++k)
      for (int32_t l = 0; l <= k; ++l) H[packed_index(k, l)] += d * v[i] * f[k] * f[l];
  }
  // The kinetic energy is added analytically, with a * a = w; it couples only functions k and k -
  // 2. For k = 0 it gives w / 4, and a harmonic potential supplies the other w / 4 of the
  // zero-point energy.
  for (int32_t k = 0; k < nb; ++k) {
    H[packed_index(k, k)] += a * a * (k / 2.0 + 0.25);
    if (k >= 2) H[packed_index(k, k - 2)] -= a * a * std::sqrt(static_cast<double>(k) * (k - 1)) / 4.0;
  }
}

// Collective: the master alone holds the molecule, the modes and the scans, while the other
// processes follow the broadcast counts and flags so that every evaluate call is made by all of
// them. Geometries go out and energies come back through records. The levels are worked out at the
// end on the master.
void vib_scan_anharmonic(VibEvaluate evaluate) {
  const bool master = run_state.master != 0;
  Surface s;
  Molecule* mol = nullptr;
  double e0 = 0.0;
  int32_t head[4] = {0, 0, 0, 0};  // nv, K, NEval, 3N
  Vec w, len, osc;
  if (master) {
    std::printf("\n ==============================================\n Anharmonic Corrections to Vibrational "
                "Energies\n ==============================================\n");
    mol = mol_read(0, "Molecule");
    s.N = mol->natom;
    s.n3 = 3 * s.N;
    s.x0.assign(mol->xyz, mol->xyz + s.n3);
    s.W.resize(s.n3);
    const double F = vib_mass_unit();
    // One factor per Cartesian component, three equal ones for each atom.
    for (int32_t a = 0; a < s.N; ++a)
      for (int k = 0; k < 3; ++k) s.W[3 * a + k] = 1.0 / std::sqrt(mol->mass[a] * F);
    read_surface_group(&s);
    if (s.nv == -1) {
      // The modes come from the Hessian, which must be complete.
      int32_t have[3] = {0, 0, 0};
      rec_read("haveE", 0, have, sizeof have);
      if (have[2] == 0) {
        std::printf("\n ANHARMONIC: the Hessian is not complete; give the remaining steps or the modes "
                    "(group \"surface\", nv=, h=, r=, vo=)\n");
        run_fatal_stop();
      }
      modes_from_hessian(&s, &e0, mol->xyz);
    }
    else
      e0 = s.vo;
    const int32_t n3 = s.n3;
    // Only selected modes are refused; an unselected one with a negative eigenvalue is still
    // listed below, its frequency marked with i.
    for (int32_t j = 0; j < s.nv; ++j)
      if (s.selected[j] && s.h[j] < 0.0) {
        std::printf("\n surface: mode %d has a negative eigenvalue (%.8e); anharmonic levels need a "
                    "minimum along the mode\n",
                    j + 1, s.h[j]);
        run_fatal_stop();
      }
    // The modes as a group.
    std::printf("\n\nsurf>$surface\nsurf> Nv=%2d\n", s.nv);
    for (int32_t j = 0; j < s.nv; ++j) {
      const double* row = &s.r[static_cast<size_t>(j) * n3];
      std::printf("surf> h(%2d)=%15.8e\n", j + 1, s.h[j]);
      std::printf("surf> r(%4d)=%15.8e %15.8e %15.8e\n", n3 * j + 1, row[0], row[1], row[2]);
      for (int32_t i = 3; i < n3; i += 3)
        std::printf("surf>         %15.8e %15.8e %15.8e\n", row[i], row[i + 1], row[i + 2]);
    }
    std::printf("surf>$end\n");
    w.resize(n3);
    len.resize(n3);
    osc.resize(n3);
    for (int32_t j = 0; j < s.nv; ++j) {
      const double* row = &s.r[static_cast<size_t>(j) * n3];
      // t runs in the mass-weighted coordinate, where the oscillator length is 1 / sqrt(w); len
      // converts t to the Cartesian displacement that is printed.
      w[j] = std::sqrt(std::fabs(s.h[j]));
      len[j] = std::sqrt(vec_dot(row, row, n3));
      osc[j] = std::sqrt(1.0 / w[j]);
    }
    // Row j is read back from this record by its byte offset when mode j is scanned.
    rec_write("ZMode", 0, s.r.data(), 8 * static_cast<int64_t>(s.r.size()));
    for (int32_t j = 0; j < s.nv; ++j)
      std::printf(" mode %2d: harmonic frequency = %7.2lf%c cm^-1\n", j + 1, w[j] * kHartreeToWavenumber,
                  s.h[j] < 0.0 ? 'i' : ' ');
    // Scans given with the input.
    int32_t K = 0;
    // Moves each given scan from input row K + 1 to row K; going upwards reads every row before it
    // is overwritten. The first nx of zero ends the run of given scans: nx = 9, 9, 0, 9 gives K =
    // 2, and scanning starts again at the third mode.
    for (; K < s.nv && s.nx[K] != 0; ++K)
      for (int32_t d = 0; d < s.nx[K]; ++d) {
        s.x[static_cast<size_t>(K) * kRow + d] = s.x[static_cast<size_t>(K + 1) * kRow + d];
        s.vx[static_cast<size_t>(K) * kRow + d] = s.vx[static_cast<size_t>(K + 1) * kRow + d];
      }
    head[0] = s.nv;
    head[1] = K;
    rec_read("NEval", 0, &head[2], 4);
    head[3] = n3;
  }
  msg_transfer(head, 4, 1, 0, 'b');
  const int32_t nv = head[0], K = head[1];

  // The reference energy.
  if (K < nv && head[2] == 0) {
    if (master) {
      std::printf("\n Energy at Equilibrium Geometry:");
      write_int("grid_adapt", 1);
    }
    evaluate(0);
    if (master) rec_read("Energy", 0, &e0, 8);
  }
  if (master) {
    // Printed before the first scan, so that even an interrupted run leaves the reference its scan
    // energies belong to.
    std::printf("\n\nsurf>$surface\nsurf> vo=%17.10e\nsurf>$end\n\n\n", e0);
    write_int("grid_adapt", 0);
  }

  // The scans of the modes after the given ones.
  for (int32_t j = K; j < nv; ++j) {
    // The selection is known to the master only; without the broadcast the processes would
    // disagree on which modes to skip and their later calls would no longer pair up.
    int32_t flag = master ? s.selected[j] : 0;
    msg_transfer(&flag, 1, 1, 0, 'b');
    if (!flag) continue;
    Vec mode, xs, es;
    if (master) {
      mode.resize(s.n3);
      rec_read("ZMode", 8 * static_cast<int64_t>(j) * s.n3, mode.data(), 8 * static_cast<int64_t>(s.n3));
    }
    for (int32_t pass = 0; pass < 2; ++pass) {
      const double sign = pass == 0 ? -1.0 : 1.0;
      Vec px, pe;
      // Starts at 1 because the centre is the reference itself. The loop has no bound of its own:
      // the master decides after each energy and broadcasts more.
      for (int32_t i = 1;; ++i) {
        double t = 0.0;
        if (master) {
          t = sign * osc[j] * i;
          // Displaced from the stored start geometry, not from the previous point, so no rounding
          // builds up along the scan.
          for (int32_t k = 0; k < s.n3; ++k) mol->xyz[k] = s.x0[k] + t * mode[k];
          mol_write("Molecule", mol);
          std::printf("\n\n mode %2d: cartesian displacement = %12.9lf\n\n", j + 1, len[j] * t);
        }
        evaluate(0);
        int32_t more = 0;
        if (master) {
          double e = 0.0;
          rec_read("Energy", 0, &e, 8);
          const double dE = e - e0;
          // Equals 0.5 + dE / w. For a harmonic mode step i costs i * i / 2 quanta: i = 3 gives
          // 5.0 and goes on, i = 4 gives 8.5 and stops, so the scan has nine points.
          const double L = (w[j] / 2.0 + dE) / w[j];
          std::printf("\n\n Energy = %11.8lf (%10.3lf cm^-1) = %5.2lf harmonic levels\n", dE,
                      dE * kHartreeToWavenumber, L);
          px.push_back(t);
          pe.push_back(dE);
          if (L > kEnoughLevels)
            std::printf(" enough.\n");
          else if (i == kMaxPointsPerSide)
            std::printf(" point number limit reached.\n");
          else
            more = 1;
        }
        msg_transfer(&more, 1, 1, 0, 'b');
        if (!more) break;
      }
      if (!master) continue;
      if (pass == 0) {
        // The negative side was walked outwards; reversing it, then adding the centre and the
        // positive side, gives the ascending x the spline needs.
        xs.assign(px.rbegin(), px.rend());
        es.assign(pe.rbegin(), pe.rend());
        xs.push_back(0.0);
        es.push_back(0.0);
      } else {
        xs.insert(xs.end(), px.begin(), px.end());
        es.insert(es.end(), pe.begin(), pe.end());
      }
    }
    if (!master) continue;
    // Puts the start geometry back on record after each mode, so that later work does not see a
    // displaced molecule.
    for (int32_t k = 0; k < s.n3; ++k) mol->xyz[k] = s.x0[k];
    mol_write("Molecule", mol);
    const int32_t count = static_cast<int32_t>(xs.size());
    s.nx[j] = count;
    for (int32_t d = 0; d < count; ++d) {
      s.x[static_cast<size_t>(j) * kRow + d] = xs[d];
      s.vx[static_cast<size_t>(j) * kRow + d] = es[d];
    }
    std::printf("\n\nsurf>$surface\nsurf> nx(%2d)=%2d\n", j + 1, count);
    for (int32_t d = 0; d < count; ++d) {
      // Numbered from 1 and one row up, as the reader expects: the first point of the first mode
      // is x( 101), which is moved to row 0 on the next run.
      const int32_t at = kRow * (j + 1) + d + 1;
      std::printf("surf>  x(%4d)=%15.8e  vx(%4d)=%17.10e\n", at, xs[d], at, es[d]);
    }
    std::printf("surf>$end\n\n");
    for (int32_t d = 0; d < count; ++d)
      std::printf(" x = %10.6lf  E = %11.8lf (%10.3lf cm^-1)\n", xs[d], es[d], es[d] * kHartreeToWavenumber);
    out_plot_points(xs.data(), es.data(), count);
  }
  // The other processes have no scan data and no molecule to release; nothing below communicates.
  if (!master) return;

  // Interpolation, Hamiltonians and levels.
  const size_t np = static_cast<size_t>(kBasisSize) * (kBasisSize + 1) / 2;
  Vec hams(np * (nv > 0 ? nv : 1));
  for (int32_t j = 0; j < nv; ++j) {
    if (!s.selected[j]) continue;
    const double* xj = &s.x[static_cast<size_t>(j) * kRow];
    const double* vj = &s.vx[static_cast<size_t>(j) * kRow];
    // Scans taken from the input can be this short; those made above have at least one point on
    // each side and the centre.
    if (s.nx[j] < 3) {
      std::printf("\n surface: mode %d has %d scan points; the spline needs at least 3\n", j + 1, s.nx[j]);
      run_fatal_stop();
    }
    std::printf(" mode %2d:\n", j + 1);
    double xv[kSplinePoints], vv[kSplinePoints], pairs[2 * kSplinePoints];
    // The grid reaches 8 oscillator lengths but a scan made here at most 7, so its outer points
    // rest on how the spline value continues past the last scanned point.
    vib_spline_scan(xv, vv, xj, vj, s.h[j], kSplineHalfWidth * osc[j], kSplinePoints, s.nx[j]);
    for (int32_t i = 0; i < kSplinePoints; ++i) pairs[2 * i] = xv[i], pairs[2 * i + 1] = vv[i];
    std::printf("x,v:\n");
    vec_print_matrix(pairs, kSplinePoints, -2, 0);
    out_plot_points(xv, vv, kSplinePoints);
    double* H = &hams[np * j];
    vib_oscillator_hamiltonian(H, xv, vv, s.h[j], kSplinePoints, kBasisSize);
    std::printf("H:\n");
    vec_print_matrix(H, kBasisSize, 0, 0);
  }
  double anharmonic = 0.0, harmonic = 0.0;
  for (int32_t j = 0; j < nv; ++j) {
    if (!s.selected[j]) continue;
    std::printf(" mode %2d:\n", j + 1);
    Vec H(hams.begin() + np * j, hams.begin() + np * (j + 1)), C(kBasisSize * kBasisSize), e(kBasisSize);
    std::printf("H:\n");
    vec_print_matrix(H.data(), kBasisSize, 0, 0);
    la_jacobi_eigen(H.data(), C.data(), e.data(), kBasisSize, 0);
    std::printf("e:\n");
    vec_print_matrix(e.data(), 1, -kLevels, 0);
    Vec columns(static_cast<size_t>(kBasisSize) * kLevels);
    // Row k of C belongs to level k; the copy is transposed so that levels print as columns and
    // basis functions as rows.
    for (int32_t l = 0; l < kBasisSize; ++l)
      for (int32_t k = 0; k < kLevels; ++k) columns[static_cast<size_t>(l) * kLevels + k] = C[static_cast<size_t>(k) * kBasisSize + l];
    std::printf("C:\n");
    vec_print_matrix(columns.data(), kBasisSize, -kLevels, 0);
    for (int32_t k = 0; k < kLevels; ++k)
      std::printf(" %2d: e = %8.2lf (%8.2lf)\n", k, e[k] * kHartreeToWavenumber,
                  (k + 0.5) * kHartreeToWavenumber * w[j]);
    // Both sums run over the selected modes only, so their difference is the zero-point correction
    // of just these modes, each treated without coupling to the others.
    anharmonic += e[0];
    harmonic += w[j] / 2.0;
  }
  std::printf("\n Anharmonic = %10.7lf au = %10.5lf kcal/mol\n   Harmonic = %10.7lf au = %10.5lf kcal/mol\n "
              "Difference = %10.7lf au = %10.5lf kcal/mol",
              anharmonic, anharmonic * kHartreeToKcal, harmonic, harmonic * kHartreeToKcal, anharmonic - harmonic,
              (anharmonic - harmonic) * kHartreeToKcal);
  std::printf("\n");
  mem_release(mol);
}

}  // namespace kelvane
