// Harmonic vibrational analysis and thermochemistry: masses and inertia,
// projection of the rigid motions (and optionally the gradient) out of the
// mass-weighted Hessian, frequencies with infrared and Raman intensities,
// the normal modes, the zero-point energy and one ideal-gas, rigid-rotor,
// harmonic-oscillator table per temperature.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "geometry/packed_index.h"
#include "geometry/transforms.h"
#include "geometry/vibrations.h"
#include "linalg/diag.h"
#include "linalg/eigen.h"
#include "linalg/ortho.h"
#include "linalg/sort.h"
#include "linalg/vector.h"
#include "molecule/elements.h"
#include "molecule/molecule.h"
#include "molecule/output.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using Vec = std::vector<double>;

// Frequencies stay in hartree throughout the analysis; this factor is applied only where a value
// is printed in cm^-1 or turned into a wavelength.
constexpr double kHartreeToWavenumber = 219474.6;
// Written over the eigenvalues of rigid and projected modes so that an ascending sort moves them
// behind the vibrations. It must exceed every real vibrational eigenvalue, and it is also
// recognised by exact comparison.
constexpr double kRigidPlaceholder = 1000.0;
constexpr double kInfraredFactor = 974.8939;
constexpr double kRamanFactor = 0.07841599489687914;
constexpr double kRoaPrintFactor = 10000.0;
constexpr double kHartreeToKcal = 627.5095515769344;
constexpr double kBoltzmann = 1.380658e-23;
constexpr double kHartreeJoule = 4.3597482e-18;
constexpr double kPressure = 101325.0;
constexpr double kBohr3 = 1.4818474347690475e-31;
// In kcal/(mol K), so temperature times entropy is already in kcal/mol; the table multiplies S by
// 1000 to print cal.
constexpr double kGasConstant = 0.0019872158728366637;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kEightPi = 25.132741228718345;
// Compared with the dimensionless ratio frequency/kT, not with a frequency.
constexpr double kVibrationThreshold = 1e-7;
constexpr int32_t kMaxTemperatures = 128;

// Sum over the full 3x3 tensors of a_ab b_ab from packed (xx, yx, yy, zx, zy,
// zz) a and full b (a + 3b).
double packed_full_contraction(const double* a, const double* b) {
  // The loop covers all nine index pairs, so each stored off-diagonal element of a is used twice,
  // once with b_xy and once with b_yx; b need not be symmetric.
  double s = 0.0;
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) s += a[packed_index(x, y)] * b[x + 3 * y];
  return s;
}

// Group "thermo".
struct ThermoOptions {
  // Nonzero also removes the gradient direction, which leaves one vibration fewer.
  int32_t project = 0;
  // Rotational symmetry number; it divides the rotational partition function.
  double sigma = 1.0;
  // Kelvin; the first negative entry ends the list.
  double temperature[kMaxTemperatures];
  // Zero gives every atom a mass of 1 before unit conversion instead of the mass stored in the
  // molecule.
  int32_t mass = 1;
  // First mode and number of modes to localise. The first is one-based in the input and zero-based
  // after reading; a count of 0 turns localisation off.
  int32_t localize[2] = {0, 0};
  // Negative skips the whole analysis, 0 diagonalises on the master alone, and a positive value
  // uses the solver that all processes enter together.
  int32_t diagonalize = 0;
};

void read_thermo_group(ThermoOptions* o) {
  // Filling with -1 first makes unset entries act as the end marker, so with no input only 298.15
  // K is tabulated.
  for (double& t : o->temperature) t = -1.0;
  o->temperature[0] = 298.15;
  const InputVariable vars[] = {
      {"project", 1, 1, &o->project},
      {"sigma", 2, 1, &o->sigma, 1e-300, kInputUnbounded},
      {"temperature", 2, kMaxTemperatures, o->temperature, 1e-300, kInputUnbounded},
      {"mass", 1, 1, &o->mass},
      {"localize", 1, 2, o->localize},
      {"diagonalize", 1, 1, &o->diagonalize},
  };
  if (inp_read_group(stdin, "thermo", static_cast<int32_t>(sizeof vars / sizeof vars[0]), vars) != 0)
    run_fatal_stop();
  // With the default 0 this gives -1, which is never used as an index because the count is tested
  // first.
  o->localize[0] -= 1;
}

// The infrared and Raman lines of one mode and its table values (infrared,
// Raman activity, depolarisation, ROA 90, ROA 180).
void mode_properties(double* table, const double* x, const double* dipole_x, const double* polariz_x,
                     int32_t n3, int32_t level, double c, double w, int32_t mode, double v) {
  // Each property derivative along the mode is the chain-rule sum of Cartesian derivatives
  // weighted by the displacements x, which must already carry the 1/sqrt(mass) factors.
  double d[3] = {0, 0, 0}, a[6] = {}, G[9] = {}, A[18] = {};
  for (int32_t i = 0; i < n3; ++i) {
    for (int k = 0; k < 3; ++k) d[k] += x[i] * dipole_x[3 * static_cast<size_t>(i) + k];
    for (int k = 0; k < 6; ++k) a[k] += x[i] * polariz_x[6 * static_cast<size_t>(i) + k];
    // polariz_x holds three consecutive blocks: 6 values per coordinate, then 9 per coordinate
    // from 6*n3, then 18 per coordinate from 15*n3. Together they take 33*n3 = 99 values per atom,
    // the size the caller allocates.
    for (int k = 0; k < 9; ++k) G[k] += x[i] * polariz_x[6 * static_cast<size_t>(n3) + 9 * static_cast<size_t>(i) + k];
    for (int k = 0; k < 18; ++k)
      A[k] += x[i] * polariz_x[15 * static_cast<size_t>(n3) + 18 * static_cast<size_t>(i) + k];
  }
  // Left in atomic units; the caller applies the conversion factors when it prints. Entries 3 and
  // 4 are written only at level 2 and otherwise keep the caller's zeros.
  table[0] = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  vib_raman_invariants(&table[1], &table[2], a);
  if (level == 2) {
    double b[3];
    vib_roa_invariants(&table[3], &table[4], a, G, A, c, w, b);
    std::printf("aa=%14.10lf ab=%14.10lf aq=%14.10lf\n", b[0], b[1], b[2]);
  }
  std::printf(" mode %3d, freq=%7.2lf%c\n", mode, std::fabs(v) * kHartreeToWavenumber, v < 0 ? 'i' : ' ');
  std::printf("  dipole:\n   Dx=%10.7lf Dy=%10.7lf Dz=%10.7lf\n", d[0], d[1], d[2]);
  if (level >= 1)
    std::printf("  e. dipole - e. dipole:\n   Axx=%10.7lf\n   Axy=%10.7lf Ayy=%10.7lf\n   Axz=%10.7lf "
                "Ayz=%10.7lf Azz=%10.7lf\n",
                a[0], a[1], a[2], a[3], a[4], a[5]);
  if (level == 2) {
    // G is stored by columns, so the first printed row takes elements 0, 3 and 6. This matches the
    // a + 3b indexing of packed_full_contraction.
    std::printf("  e. dipole - m. dipole:\n   Axx=%10.7lf Axy=%10.7lf Axz=%10.7lf\n   Ayx=%10.7lf "
                "Ayy=%10.7lf Ayz=%10.7lf\n   Azx=%10.7lf Azy=%10.7lf Azz=%10.7lf\n",
                G[0], G[3], G[6], G[1], G[4], G[7], G[2], G[5], G[8]);
    std::printf("  e. dipole - e. quadrupole:\n");
    for (int c3 = 0; c3 < 3; ++c3) {
      const char axis = static_cast<char>('x' + c3);
      // The axis index runs fastest in A, so the six packed components for one axis lie three
      // apart.
      const double* r = A + c3;
      std::printf("   A%cxx=%10.7lf\n   A%cxy=%10.7lf A%cyy=%10.7lf\n   A%cxz=%10.7lf A%cyz=%10.7lf "
                  "A%czz=%10.7lf\n",
                  axis, r[0], axis, r[3], axis, r[6], axis, r[9], axis, r[12], axis, r[15]);
    }
  }
}

void print_thermo_table(const VibThermoTable& t, double temperature) {
  std::printf(" T = %8.3lf K      ln(Q)       S          U          H          G\n"
              "                              cal/mol*K  kcal/mol   kcal/mol   kcal/mol\n"
              " ----------------------------------------------------------------------\n",
              temperature);
  const char* rows[4] = {" translational    ", " rotational       ", " vibrational      ",
                         " total            "};
  for (int r = 0; r < 4; ++r)
    std::printf("%s%9.4lf   %8.4lf   %8.4lf   %8.4lf   %8.4lf\n", rows[r], t.lnq[r], t.S[r] * 1000.0,
                t.U[r], t.H[r], t.G[r]);
  std::printf(" ----------------------------------------------------------------------\n");
}

}  // namespace

// Factor from amu to the atomic units used for mass weighting, fixed so that the mass returned by
// mol_isotope_mass(1) becomes exactly 1836.11. Dividing by it converts reduced masses back to amu.
double vib_mass_unit() { return 1836.11 / mol_isotope_mass(1); }

// Packed lower triangle (xx, yx, yy, zx, zy, zz) about the centre of mass, in the mass unit passed
// in times the squared length unit. Two unit masses at z = 1 and z = -1 give xx = yy = 2 and zz =
// 0.
void vib_inertia_tensor(double* I, const double* xyz, const double* mass, int32_t natom) {
  for (int k = 0; k < 6; ++k) I[k] = 0.0;
  // Returns the zero tensor before the division by the total mass.
  if (natom < 1) return;
  double C[3] = {0, 0, 0}, M = 0.0;
  for (int32_t a = 0; a < natom; ++a) {
    M += mass[a];
    for (int k = 0; k < 3; ++k) C[k] += mass[a] * xyz[3 * a + k];
  }
  for (double& c : C) c /= M;
  for (int32_t a = 0; a < natom; ++a) {
    const double m = mass[a];
    const double dx = xyz[3 * a] - C[0], dy = xyz[3 * a + 1] - C[1], dz = xyz[3 * a + 2] - C[2];
    I[0] += m * (dy * dy + dz * dz);
    I[1] -= m * dx * dy;
    I[2] += m * (dz * dz + dx * dx);
    I[3] -= m * dx * dz;
    I[4] -= m * dy * dz;
    I[5] += m * (dx * dx + dy * dy);
  }
}

// Built from the mean and the squared anisotropy g2 of a packed symmetric tensor. With only a_xx =
// 1, mean = 1/3, sum = 1 and g2 = 1, so the activity is 5 + 7 = 12 and the depolarisation 3/9. An
// isotropic tensor has g2 = 0 and depolarisation 0.
void vib_raman_invariants(double* activity, double* depolarization, const double* a) {
  const double mean = (a[0] + a[2] + a[5]) / 3.0;
  double sum = 0.0;
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) sum += a[packed_index(x, y)] * a[packed_index(x, y)];
  const double g2 = (3.0 * sum - 9.0 * mean * mean) / 2.0;
  *activity = 45.0 * mean * mean + 7.0 * g2;
  // Both terms are nonnegative, so this vanishes only for a zero tensor, which is reported with
  // ratio 0.
  const double denominator = 45.0 * mean * mean + 4.0 * g2;
  *depolarization = denominator != 0.0 ? 3.0 * g2 / denominator : 0.0;
}

// Combines three invariants: ba, the same squared anisotropy as g2 in the Raman routine, bG from
// the magnetic dipole tensor and bA from the quadrupole tensor scaled by the light frequency w.
// The invariants pointer may be null; otherwise it receives ba, bG, bA in that order.
void vib_roa_invariants(double* roa90, double* roa180, const double* a, const double* G,
                        const double* A, double c, double w, double* invariants) {
  double sum_aa = 0.0;
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) sum_aa += a[packed_index(x, y)] * a[packed_index(x, y)];
  const double tr_a = a[0] + a[2] + a[5];
  const double tr_G = G[0] + G[4] + G[8];
  const double ba = 1.5 * sum_aa - 0.5 * tr_a * tr_a;
  const double bG = 1.5 * packed_full_contraction(a, G) - 0.5 * tr_a * tr_G;
  // b_A = 1.5 w sum_ab alpha_ab sum_cd e_acd A_c,db.
  double bA = 0.0;
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) {
      double inner = 0.0;
      for (int cc = 0; cc < 3; ++cc)
        for (int d = 0; d < 3; ++d) {
          // Levi-Civita e_{x cc d}.
          const int e = (x == cc || cc == d || x == d) ? 0 : (((cc - x + 3) % 3 == 1) ? 1 : -1);
          // For x = 0 only two terms survive: (cc, d) = (1, 2) with sign +1 and (2, 1) with sign
          // -1.
          if (e != 0) inner += e * A[cc + 3 * static_cast<int>(packed_index(d, y))];
        }
      bA += a[packed_index(x, y)] * inner;
    }
  bA *= 1.5 * w;
  *roa90 = -(6.0 * bG - 2.0 * bA) / (3.0 * c * ba);
  *roa180 = -(24.0 * bG + 8.0 * bA) / (3.0 * c * ba);
  if (invariants != nullptr) {
    invariants[0] = ba;
    invariants[1] = bG;
    invariants[2] = bA;
  }
}

// Row k is the cross product of the position with unit axis k, taken about the origin of xyz. The
// rows are neither normalised nor orthogonalised, and rows needs room for 3*n3 values.
void vib_rotation_generators(double* rows, const double* xyz, int32_t n3) {
  for (int32_t i = 0; i < n3; i += 3) {
    const double x = xyz[i], y = xyz[i + 1], z = xyz[i + 2];
    double* r0 = rows + i;
    double* r1 = rows + n3 + i;
    double* r2 = rows + 2 * static_cast<size_t>(n3) + i;
    r0[0] = 0.0, r0[1] = z, r0[2] = -y;
    r1[0] = -z, r1[1] = 0.0, r1[2] = x;
    r2[0] = y, r2[1] = -x, r2[2] = 0.0;
  }
}

// Expects kelvin for the temperature, atomic units for total mass, moments and frequencies, and
// hartree for zpve. The temperature must be positive, since kt is a divisor and enters logarithms.
// Rows 0 to 3 are translation, rotation, vibration and total.
void vib_thermochemistry(VibThermoTable* t, double temperature, double total_mass,
                         const double* moments, int32_t rigid, double sigma,
                         const double* frequencies, int32_t n, double zpve) {
  // In hartree: at 298.15 K this is about 9.44e-4, or 0.592 kcal/mol.
  const double kt = kBoltzmann * temperature / kHartreeJoule;
  const double R = kGasConstant;
  // Translation.
  const double qt = (kBoltzmann * temperature / kPressure / kBohr3) * std::pow(total_mass * kt / kTwoPi, 1.5);
  t->lnq[0] = std::log(qt);
  // The 2.5 is 1.5 from the thermal energy plus 1 from the indistinguishability of the gas
  // particles.
  t->S[0] = R * (t->lnq[0] + 2.5);
  t->U[0] = 1.5 * kt * kHartreeToKcal;
  // The extra kT over U is the pV term of the ideal gas. It is counted here once, so the
  // rotational and vibrational enthalpies equal their energies.
  t->H[0] = 2.5 * kt * kHartreeToKcal;
  // Rotation; a single atom has none.
  if (rigid >= 6) {
    // Equals sqrt(pi (2kT)^3 Ia Ib Ic)/sigma with hbar = 1, so the moments must be in atomic
    // units. Doubling sigma lowers the entropy by R ln 2, about 1.38 cal/(mol K).
    const double qr = std::sqrt(kEightPi * kt * kt * kt * moments[0] * moments[1] * moments[2]) / sigma;
    t->lnq[1] = std::log(qr);
    t->S[1] = R * (t->lnq[1] + 1.5);
    t->U[1] = 1.5 * kt * kHartreeToKcal;
  } else if (rigid == 5) {
    // A linear rotor has one vanishing moment and two equal ones; element 2 must be one of the
    // nonzero pair.
    const double qr = 2.0 * kt * moments[2] / sigma;
    t->lnq[1] = std::log(qr);
    t->S[1] = R * (t->lnq[1] + 1.0);
    t->U[1] = kt * kHartreeToKcal;
  } else {
    t->lnq[1] = 0.0;
    t->S[1] = 0.0;
    t->U[1] = 0.0;
  }
  t->H[1] = t->U[1];
  // Vibration over the modes with v/kT >= 1e-7.
  double lnqv = 0.0, ev = 0.0;
  for (int32_t j = 0; j < n; ++j) {
    const double x = frequencies[j] / kt;
    // Skips imaginary modes, stored as negative values, and near-zero ones, for which 1 - b would
    // approach 0 and the logarithm diverge. The negated form also rejects NaN.
    if (!(x >= kVibrationThreshold)) continue;
    const double b = std::exp(-x);
    // The partition function is measured from the zero-point level. At x = ln 2, b is 0.5, so the
    // mode adds 0.693 here and exactly its own frequency to ev.
    lnqv -= std::log(1.0 - b);
    ev += frequencies[j] * b / (1.0 - b);
  }
  t->lnq[2] = lnqv;
  t->S[2] = R * (ev / kt + lnqv);
  // The zero-point energy enters here and not in ln Q or S, so it reaches the totals of U, H and G
  // once.
  t->U[2] = (zpve + ev) * kHartreeToKcal;
  t->H[2] = t->U[2];
  // Partition functions multiply, so their logarithms add.
  t->lnq[3] = t->lnq[0] + t->lnq[1] + t->lnq[2];
  t->S[3] = t->S[0] + t->S[1] + t->S[2];
  t->U[3] = t->U[0] + t->U[1] + t->U[2];
  t->H[3] = t->H[0] + t->U[1] + t->U[2];
  // Thermal and zero-point parts only; the electronic energy is not included.
  for (int r = 0; r < 4; ++r) t->G[r] = t->H[r] - temperature * t->S[r];
}

// The master reads the input and records, builds the projected mass-weighted Hessian and does all
// the printing. The other processes take part only in the two transfers and, if chosen, the joint
// diagonalisation. The order is binding: rigid motions are projected before mass weighting, modes
// are ordered before localisation, and phases are fixed before displacements are formed.
void vib_analyse_vibrations() {
  const bool master = run_state.master != 0;
  ThermoOptions o;
  if (master) read_thermo_group(&o);
  // All processes must agree on this value, because it decides both the early return and who
  // enters the solver.
  msg_transfer(&o.diagonalize, 1, 1, 0, 'b');
  if (o.diagonalize < 0) return;

  Molecule* mol = nullptr;
  int32_t N = 0, n3 = 0, rigid = 0;
  Vec W, H, V, e, R(6 * 3), mass;
  double moments[3] = {0, 0, 0}, M = 0.0;
  const double F = vib_mass_unit();
  if (master) {
    std::printf("\n ========================================\n VIBRATIONAL ANALYSIS and THERMOCHEMISTRY\n "
                "========================================\n");
    mol = mol_read(0, "Molecule");
    N = mol->natom;
    n3 = 3 * N;
    mass.assign(N, 1.0);
    if (o.mass != 0)
      for (int32_t a = 0; a < N; ++a) mass[a] = mol->mass[a];
    std::printf("  Atomic Masses (amu)\n");
    for (int32_t a = 0; a < N; ++a)
      std::printf(" %3d  %3s  %10.6lf\n", a + 1, mol_element_symbol(std::abs(mol->atomic_number[a])), mass[a]);
    double I[6];
    vib_inertia_tensor(I, mol->xyz, mass.data(), N);
    std::printf("\n Tensor of Inertia (amu*bohr*bohr)\n %10.4lf %10.4lf %10.4lf\n %10.4lf %10.4lf %10.4lf\n "
                "%10.4lf %10.4lf %10.4lf",
                I[0], I[1], I[3], I[1], I[2], I[4], I[3], I[4], I[5]);
    double axes[9];
    la_jacobi_eigen(I, axes, moments, 3, 0);
    std::printf("\n         Principal Moments\n %10.4lf %10.4lf %10.4lf\n", moments[0], moments[1], moments[2]);
    // From here masses and moments are in atomic units; everything printed in amu comes before
    // this point. M, summed below, is therefore in the unit vib_thermochemistry needs.
    for (double& m : mass) m *= F;
    for (double& m : moments) m *= F;
    W.resize(n3);
    for (int32_t a = 0; a < N; ++a) {
      M += mass[a];
      // One factor per Cartesian coordinate, repeated for the three axes of an atom.
      for (int k = 0; k < 3; ++k) W[3 * a + k] = 1.0 / std::sqrt(mass[a]);
    }

    // Projection of the rigid motions, mass weighting, the gradient.
    Vec g(n3);
    // Packed lower triangle: three atoms give n3 = 9 and 45 elements.
    H.resize(static_cast<size_t>(n3) * (n3 + 1) / 2);
    rec_read("Gradient", 0, g.data(), 8 * static_cast<int64_t>(n3));
    rec_read("Hessian", 0, H.data(), 8 * static_cast<int64_t>(H.size()));
    R.assign(static_cast<size_t>(6) * (n3 > 0 ? n3 : 1), 0.0);
    rigid = opt_rigid_motion_vectors(R.data(), mol->xyz, n3);
    if (rigid < 6) std::printf(" Linear molecule.\n");
    // The rows are orthonormal, so their components can be removed from the gradient one after
    // another without disturbing each other.
    for (int32_t r = 0; r < rigid; ++r) {
      const double s = vec_dot(&R[static_cast<size_t>(r) * n3], g.data(), n3);
      vec_axpy(g.data(), &R[static_cast<size_t>(r) * n3], -s, n3);
    }
    // Must precede the weighting, because the rows are orthonormal in plain Cartesian coordinates.
    // Once H becomes W H W, the directions with zero curvature are R/W, which is why the ordering
    // below divides by W.
    la_shift_directions(H.data(), R.data(), 0.0, n3, rigid);
    for (int32_t i = 0; i < n3; ++i) {
      g[i] *= W[i];
      for (int32_t j = 0; j <= i; ++j) H[packed_index(i, j)] *= W[i] * W[j];
    }
    if (o.project != 0) {
      // Taken after the rigid parts were removed and the gradient weighted, so the unit vector
      // lies in the same space as the weighted Hessian.
      const double norm = std::sqrt(vec_dot(g.data(), g.data(), n3));
      if (norm > 0.0) {
        vec_scale(g.data(), 1.0 / norm, n3);
        la_shift_directions(H.data(), g.data(), 0.0, n3, 1);
      } else {
        std::printf(" project: the gradient is zero, there is no direction to project\n");
        // Cleared so that the count of vibrations below does not subtract a direction that was
        // never projected.
        o.project = 0;
      }
    }
    // Keep the gradient direction for the ordering below.
    R.resize(static_cast<size_t>(rigid + 1) * n3);
    // Stored as an extra row directly after the rigid ones, where the ordering step looks for it.
    if (o.project != 0) vec_copy(&R[static_cast<size_t>(rigid) * n3], g.data(), n3);
  }

  // The other processes have no molecule and need the dimension for the joint solver.
  msg_transfer(&n3, 1, 1, 0, 'b');
  if (master) {
    V.resize(static_cast<size_t>(n3) * n3);
    e.resize(n3);
  }
  if (o.diagonalize == 0) {
    if (master && n3 > 0) la_jacobi_eigen(H.data(), V.data(), e.data(), n3, 0);
  } else {
    // Only the master owns the matrix and the results; the rest pass null pointers but still have
    // to make the call.
    la_diagonalize(master ? H.data() : nullptr, master ? V.data() : nullptr, master ? e.data() : nullptr, n3);
  }
  if (!master) return;

  // Ordering: the rigid motions (and the gradient direction) after the
  // vibrations, then ascending.
  const int32_t n = n3 - rigid - (o.project != 0 ? 1 : 0);
  {
    // Rigid modes are picked by their overlap with the rigid directions and not by a small
    // eigenvalue, since a soft or imaginary vibration may also lie near zero.
    Vec key(n3);
    std::vector<int32_t> order(n3), work(n3);
    for (int32_t j = 0; j < n3; ++j) {
      const double* q = &V[static_cast<size_t>(j) * n3];
      double s = 0.0;
      for (int32_t r = 0; r < rigid; ++r) {
        double d = 0.0;
        // R/W is not normalised after the mass weighting, so the summed squares serve only to rank
        // the modes and are not fractions between 0 and 1.
        for (int32_t i = 0; i < n3; ++i) d += R[static_cast<size_t>(r) * n3 + i] * q[i] / W[i];
        s += d * d;
      }
      key[j] = s;
    }
    if (n3 > 0) vec_argsort(key.data(), order.data(), work.data(), n3);
    // The ranking is ascending, so the last entries have the largest rigid content.
    for (int32_t t = n3 - rigid; t < n3; ++t) e[order[t]] = kRigidPlaceholder;
    if (o.project != 0) {
      // The mode along the projected gradient direction.
      const double* u = &R[static_cast<size_t>(rigid) * n3];
      int32_t best = -1;
      double best_overlap = -1.0;
      for (int32_t j = 0; j < n3; ++j) {
        // Modes already marked as rigid are passed over, so the gradient direction always claims a
        // different mode.
        if (e[j] == kRigidPlaceholder) continue;
        const double d = vec_dot(&V[static_cast<size_t>(j) * n3], u, n3);
        if (d * d > best_overlap) best_overlap = d * d, best = j;
      }
      if (best >= 0) e[best] = kRigidPlaceholder;
    }
    // Vectors move with their eigenvalues; afterwards indices 0 to n-1 are the vibrations and the
    // marked modes follow.
    if (n3 > 0) la_sort_eigenpairs(V.data(), e.data(), n3, n3, 1);
  }

  // Localisation of a run of vibrations.
  if (o.localize[1] > 0) {
    // The range must lie within the vibrations. An input of localize=2,3 gives first = 1 and count
    // = 3 and so needs at least four of them.
    const int32_t first = o.localize[0], count = o.localize[1];
    if (first < 0 || first + count > n) {
      std::printf("\n thermo: localize=%d,%d reaches outside the %d vibrations\n", first + 1, count, n);
      run_fatal_stop();
    }
    std::printf(" localize: i=%d, n=%d\n", first + 1, count);
    vib_localize_modes(&V[static_cast<size_t>(first) * n3], mol->xyz, &e[first], N, count);
  }

  // The phase of every mode: its largest component positive (the first of
  // those equal to it within 1e-6, which symmetry makes equal), so that the
  // printed displacements and derivatives along the modes do not take the
  // arbitrary sign of the eigenvector, which the last bits of the Hessian
  // can turn.
  for (int32_t j = 0; j < n3; ++j) {
    double* u = &V[static_cast<size_t>(j) * n3];
    double largest = 0.0;
    for (int32_t i = 0; i < n3; ++i) largest = std::fabs(u[i]) > largest ? std::fabs(u[i]) : largest;
    int32_t lead = 0;
    while (lead < n3 - 1 && std::fabs(u[lead]) < largest * (1.0 - 1e-6)) ++lead;
    // 0 - x turns the sign without leaving negative zeros behind.
    if (n3 > 0 && u[lead] < 0.0)
      for (int32_t i = 0; i < n3; ++i) u[i] = 0.0 - u[i];
  }

  // Frequencies, displacements and reduced masses.
  Vec v(n3), X(static_cast<size_t>(n3) * n3);
  for (int32_t j = 0; j < n3; ++j) {
    // An imaginary frequency is kept as a negative number; the printing code shows its magnitude
    // followed by i.
    v[j] = e[j] < 0.0 ? -std::sqrt(-e[j]) : std::sqrt(e[j]);
    double* x = &X[static_cast<size_t>(j) * n3];
    // Turns the mass-weighted eigenvector into a Cartesian displacement. X is used for the
    // property derivatives and the Molden output, while V is what the mode listing prints.
    for (int32_t i = 0; i < n3; ++i) x[i] = W[i] * V[static_cast<size_t>(j) * n3 + i];
    // Replaces the eigenvalue with the reduced mass in atomic units, so from here only v carries
    // the frequencies. With V normalised and equal masses m, x.x is 1/m and the result is m.
    e[j] = 1.0 / vec_dot(x, x, n3);
  }

  // Intensities.
  Vec dipole_x(static_cast<size_t>(9) * N), polariz_x(static_cast<size_t>(99) * N);
  double w = 0.0, c = 0.0;
  rec_read("DipoleX", 0, dipole_x.data(), 8 * static_cast<int64_t>(dipole_x.size()));
  rec_read("PolarizX", 0, polariz_x.data(), 8 * static_cast<int64_t>(polariz_x.size()));
  rec_read("wave", 0, &w, 8);
  rec_read("a137", 0, &c, 8);
  int32_t level = 0;
  // The first 18N values are the polarisability derivatives, and the other 81N hold the magnetic
  // dipole and quadrupole parts. Any nonzero value among the latter selects level 2, which also
  // covers the output of level 1.
  if (N > 0 && vec_max_abs(polariz_x.data() + 18 * static_cast<size_t>(N), 81 * static_cast<int64_t>(N)) != 0.0)
    level = 2;
  else if (N > 0 && vec_max_abs(polariz_x.data(), 18 * static_cast<int64_t>(N)) != 0.0)
    level = 1;
  // w is in hartree: 0.0856 corresponds to about 18787 cm^-1 and 532 nm. Zero means there is no
  // wavelength to report.
  if (w != 0.0) std::printf("\n incident light wavelength = %8.3lf nm\n", 1e7 / (w * kHartreeToWavenumber));
  std::printf("\n Dipole and Polarizability Derivatives:\n");
  Vec table(static_cast<size_t>(5) * (n > 0 ? n : 1), 0.0);
  for (int32_t j = 0; j < n; ++j)
    mode_properties(&table[5 * static_cast<size_t>(j)], &X[static_cast<size_t>(j) * n3], dipole_x.data(),
                    polariz_x.data(), n3, level, c, w, j + 1, v[j]);

  std::printf("\n Harmonic Frequencies (cm^-1), Reduced Masses (amu),\n IR Intensities (km/mol),\n Raman "
              "Scattering Activities (A^4/amu),\n Raman Depolarization Ratios,\n Raman Optical Activities "
              "(10^-4)\n");
  const char* rule = " *------*---------*--------*---------*---------*--------*-----------*-----------*\n";
  std::printf("%s | Mode | Freq.   | Mass.  | IR Int. |Raman A. |Raman D.| ROA (90)  | ROA (180) |\n%s", rule,
              rule);
  for (int32_t j = 0; j < n; ++j) {
    const double* t = &table[5 * static_cast<size_t>(j)];
    // The squared derivatives scale as 1/mass in atomic units, so multiplying by F expresses them
    // per amu, just as dividing the reduced mass by F gives amu.
    std::printf(" | %4d | %7.2lf%c| %6.2lf | %7.3lf | %7.3lf | %6.4lf | %9.5lf | %9.5lf |\n", j + 1,
                std::fabs(v[j]) * kHartreeToWavenumber, v[j] < 0 ? 'i' : ' ', e[j] / F,
                t[0] * F * kInfraredFactor, t[1] * F * kRamanFactor, t[2], t[3] * kRoaPrintFactor,
                t[4] * kRoaPrintFactor);
  }
  std::printf("%s", rule);

  // Normal modes, six to a block.
  std::printf("\n ====================================================\n Normal Modes (mass-weighted) and "
              "Frequencies (cm^-1)\n ====================================================");
  for (int32_t b = 0; b < n; b += 6) {
    const int32_t end = b + 6 < n ? b + 6 : n;
    std::printf("\n mode  ");
    for (int32_t j = b; j < end; ++j) std::printf("    %4d  ", j + 1);
    std::printf("\n freq. ");
    for (int32_t j = b; j < end; ++j)
      std::printf("  %6.1lf %c", std::fabs(v[j]) * kHartreeToWavenumber, v[j] < 0 ? 'i' : ' ');
    std::printf("\n");
    for (int32_t l = 0; l < n3; ++l) {
      std::printf("\n%4d %c ", l / 3 + 1, "xyz"[l % 3]);
      for (int32_t j = b; j < end; ++j) std::printf("%10.6lf", V[static_cast<size_t>(j) * n3 + l]);
    }
    std::printf("\n");
  }

  // Zero-point energy and the thermochemistry.
  double energy = 0.0, zpve = 0.0;
  rec_read("Energy", 0, &energy, 8);
  // Imaginary modes contribute nothing to the zero-point energy.
  for (int32_t j = 0; j < n; ++j)
    if (v[j] > 0.0) zpve += v[j] / 2.0;
  std::printf("\n E = %12.6lf    E0 = %12.6lf\n", energy, energy + zpve);
  std::printf("\n ZPVE = %8.6lf a.u. = %9.4lf kcal/mol\n", zpve, zpve * kHartreeToKcal);
  // The rotational partition function divides by the symmetry number, which
  // the program does not derive from the structure: say which one was used.
  std::printf("\n symmetry number sigma = %g ($thermo sigma=)\n", o.sigma);
  std::printf("\n ----------------------------------------------------------------------\n");
  // Stops at the first negative entry or at the array end, so a completely filled list needs no
  // terminator.
  for (int32_t k = 0; k < kMaxTemperatures && o.temperature[k] >= 0.0; ++k) {
    VibThermoTable t;
    vib_thermochemistry(&t, o.temperature[k], M, moments, rigid, o.sigma, v.data(), n, zpve);
    print_thermo_table(t, o.temperature[k]);
  }
  std::fflush(stdout);

  // One byte more than the record read keeps the string terminated.
  char print[65] = {};
  rec_read("PRINT", 0, print, 64);
  if (out_find_print_option(print, "MOLDEN") > 0)
    vib_write_molden_frequencies(mol->atomic_number, mol->xyz, X.data(), v.data(), N, n);
  // Only the master arrives here, and only it holds a molecule to release.
  mem_release(mol);
}

}  // namespace kelvane
