// Closed-shell amplitude iterations and their driver.
//
// Every iteration starts from first-order amplitudes (orbital-energy
// denominators) and repeats: residual G of the current amplitudes (a
// builder of correlation/residuals), the Rayleigh-quotient energy
// E = ((T,V) + (T,G)) / (1 + (T,T)), the shifted residual G - E T, the
// convergence test on its norm, a DIIS store and extrapolation of (T, G),
// and the diagonally preconditioned step T - G / D.  The metric is the
// closed-shell one: 2 sum X1 Y1 for singles, sum X2 (2 Y2 - Y2^T) for
// doubles.  The history lives in "ci.T1K", "ci.G1K", "ci.T2K", "ci.G2K"
// (depth slots) for the call only.  Record names and shapes as in
// correlation/residuals/residuals.h; the caller declares the amplitude,
// residual, scratch and integral records, the iteration declares and
// releases its history.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

// What one iteration needs besides its residual builder.
struct AmplitudeIterationSettings {
  int32_t No = 0, Nv = 0;
  int32_t iterations = 0;  // limit of passes (>= 1)
  int32_t depth = 5;       // DIIS depth, 1..8
  double threshold = 1e-8; // on the norm of the shifted residual
  // Set (above 0) for a CCSD energy without derivatives: the threshold at
  // which the CCSD and E1(CCSD) iterations stop under the default
  // arithmetic's quick scheme, the job's untightened one where that is at
  // most 1e-8 (the scheme's energy then lies within a few 1e-11 Eh of the
  // converged one, where the reference scheme's needs the tightened one).
  double quick_threshold = -1.0;
  double reference = 0.0;  // the SCF energy
  // The excited-state methods ("CIS0"): the reported state and its pair
  // (0 the ground state), the number of states, and the state energies
  // E[0 .. nstates - 1] (master; may be null).
  int32_t state = 0, state2 = 0, nstates = 1;
  double* energies = nullptr;
  int32_t state_depth = 8;  // the DIIS depth of the excited-state iteration
  // CIS2, CIS2X: the three packed dipole-moment matrices (the first three
  // of the record); given, the transition-moment table of the states is
  // printed (not with the gradient's density stage).
  const char* moments = nullptr;
  // When named (the record of all N orbital energies), the closed-shell
  // driver takes "ci.eo" and "ci.ev" from its entries Nc onward instead of
  // the Fock diagonals of the transformation (pt4SDTQ on orbitals whose
  // occupied block is canonical for another operator).
  const char* orbital_energies = nullptr;
};

// What an iteration leaves: E of the last pass, the linear energy parts and
// squared norms of the amplitudes of that pass, the residual norm and the
// number of passes run.
struct AmplitudeIterationResult {
  double total = 0;  // reference + E (+ the triples energy)
  double triples = 0;
  double E = 0, e1 = 0, e2 = 0, t1 = 0, t2 = 0, norm = 0;
  int32_t passes = 0;
  bool converged = false;
  bool density = false;  // the density stage wrote the relaxed densities
};

// The closed-shell methods this driver runs: CCSD with the perturbative
// triples of converged amplitudes, CCSD(T) ("CCSD4T"), with the stored
// doubles t2 + t1 t1 ("CCSD4T#1") and CCSD[T] ("CCSD4T#2").
// CC2 here has doubles equations linear in the singles (the residual
// builder's model, not the published one); its residual is not shifted by
// the energy, which is that of the amplitudes entering a pass.
enum class ClosedAmplitudeMethod : int32_t { kCid, kCcd, kCisd, kCc2, kCcsd, kCcsdT, kCcsdT1, kCcsdBT,
  // The Moller-Plesset series (correlation/amplitudes/series.h); pt4SDTQ
  // has no theory name here (its driver is the PT series).
  kMp3, kMp4d, kMp4dq, kMp4sdq, kMp4sdtq, kPt4sdtq,
  // CCD with the fourth-order singles, and with the triples as well.
  kCcd4s, kCcd4st,
  // Singlet CIS states: E[0] = 0, E[k] = w_k, E[state] += E(SCF).
  kCis0,
  // A state with one electron removed (state k >= 1): E[0] the ground state
  // (SCF, CCSD), E[state] the state's total energy.  CISDI has relaxed
  // densities, CCSDI none.
  kCisdi, kCcsdi,
  // An excited state on CCSD (state k >= 1, started from CIS root k):
  // E[0] the CCSD energy, E[state] the state's total energy; relaxed
  // densities (the ground-state response to the state included).
  kCcsdsd,
  // CIS(2) states (state k >= 0, state 0 the lowest): the reference and the
  // singles with the doubles to second order, the reference coupled to the
  // singles (CIS2) or not (CIS2X); E[k] the total energies of all states.
  kCis2, kCis2x };

// Parses a theory name ("CID", "CCD", "CISD", "CC2", "CCSD", "CCSD4T", "CCSD4T#1",
// "CCSD4T#2", "MP3", "MP4D", "MP4DQ", "MP4SDQ", "MP4SDTQ", "CCD4S", "CCD4ST", "CIS0",
// "CISDI", "CCSDI", "CCSDSD", "CIS2", "CIS2X"); false for others.
bool cc_closed_method_from_name(const char* theory, ClosedAmplitudeMethod* method);

// The iteration of one method (CID, CCD, CISD, CC2 or CCSD) on the records named in residuals.h
// ("ci.eo", "ci.ev", "ci.Fvo", the integral classes, "ci.Tvo", "ci.Tvvoo",
// "ci.Gvo", "ci.Gvvoo" and the scratch records).  vvvv: "ci.Rvvvv" or
// null; with a null name and ao_ladder set, the particle-particle ladder
// comes from the AO integral list `list` and the MO coefficients C.
// Prints the header, the first-order energy, one line per pass with the
// DIIS weights, and the method's summary.  Collective.
AmplitudeIterationResult cc_iterate_closed(ClosedAmplitudeMethod method, const char* vvvv,
                                           const char* list, const char* C, int32_t N, int32_t Nc,
                                           int32_t ao_ladder, const AmplitudeIterationSettings& s);

// The starts of cc_iterate_closed_response: T / (1 + <T|T>) (the source is
// (F, K)); -Y / D; and, for a source that is (F, K) plus a feedback (the
// triples methods), -Y / D in the reference scheme.  In the quick scheme of
// the CCSD response (below) the first and last start from T, the last plus
// the first-order response to the feedback, -(Y - (F, K)) / D.
constexpr int32_t kResponseScaledStart = 0, kResponseFirstOrderStart = 1, kResponseOnCcsdStart = 2;

// The linear response equations of CCD (singles 0) or CCSD (singles 1) at
// the converged amplitudes: Y + A(T) Z - E_Z Z = 0 with E_Z = <T2|K>, the
// response terms A(T) Z of the response builders, solved for "ci.Zvvoo"
// (and "ci.Zvo") by the DIIS iteration.  Y1, Y2: the right-hand side
// ("ci.Fvo", "ci.Rvvoo" or the records the caller prepared).  start: one of
// the starts above.  Prints the header " E1(CCD):" or " E1(CCSD):" and one
// " it." line per pass.  Collective.
void cc_iterate_closed_response(int32_t singles, const char* vvvv, const char* list, const char* C, int32_t N,
                                int32_t Nc, int32_t ao_ladder, const char* Y1, const char* Y2, int32_t start,
                                const AmplitudeIterationSettings& s);

// The scheme of the CCSD amplitude iteration (cc_iterate_closed for CCSD and
// CCSD with triples) and of the E1(CCSD) response: the reference scheme,
// under KELVANE_KERNELS=reference, keeps the caller's DIIS depth over the
// residuals and the start the caller names; the quick one, the default,
// keeps 16 sets (8, or for the open shells 5, where the stores lack room)
// over the preconditioned steps -G / D and starts the response from T (see
// the starts above); the open-shell UCCSD iterations and their response
// take the same schemes.  Both converge to the same threshold on the
// residual norm.  0: by the kernel setting (the default), 1: always the
// reference scheme, 2: always the quick one.  For tests and benchmarks.
void cc_select_ccsd_scheme(int32_t which);
// Whether the quick scheme runs now (the open-shell UCCSD iterations and
// their response take it too).
bool cc_quick_ccsd_scheme();

// One excited state on converged CCSD amplitudes ("ci.Tvo", "ci.Tvvoo"):
// the right eigenvector U ("ci.Uvo", "ci.Uvvoo"; "ci.Uvo" holds the singles
// start vector on entry) of the CCSD Jacobian by the DIIS iteration on the
// residual J U - E U with U renormalised every pass, then the left vector
// V ("ci.Vvo", "ci.Vvvoo") at that E, scaled to (V, U) = 1.  s.depth is the
// DIIS depth, s.iterations the limit of each phase.  Returns the state's
// total energy s.reference + E (every node) and whether the right phase
// converged.  Collective.
AmplitudeIterationResult cc_iterate_ccsdsd(const char* vvvv, const char* list, const char* C, int32_t N, int32_t Nc,
                                           int32_t ao_ladder, const AmplitudeIterationSettings& s);

// What the density stage after the iteration makes.
struct ClosedDensityRequest {
  // 0: none; 1: the relaxed one-particle density and the energy-weighted
  // density; 2: also the AO two-particle density in place of the stored
  // integrals, for the gradient.
  int32_t stage = 0;
  const char* e = "ea";  // all SCF orbital energies
  const char* D = "D";   // packed AO records, overwritten
  const char* W = "W";
  int32_t limit = 100;      // orbital-relaxation iteration limit
  double threshold = 1e-8;  // and its convergence threshold
  // Orbital-energy differences up to this get no off-diagonal element in
  // the full blocks of the diagonal-density (triples) methods.
  double degenerate = 1e-8;
  // LCCD+MP2: when named (records of the caller), the packed AO
  // correlation density before the orbital relaxation, and the N x N
  // Lagrangian over the reference orbitals after the response of the
  // localisations (dE/dC(mu, p) for the orbital columns past the core).
  const char* unrelaxed = nullptr;
  const char* lagrangian = nullptr;
};

// The whole method on a converged closed-shell RHF: declares the Fock
// blocks, integral classes and amplitude records, transforms the stored AO
// integrals `list` with the AO Fock matrix `fock` and the orbitals C (Nc
// frozen core, No correlated occupied, Nv virtual), iterates, and releases
// every record it declared.  v4 non-zero keeps the (vv|vv) integrals; 0
// takes the ladder from the AO integrals.  Collective.
AmplitudeIterationResult cc_closed_shell_energy(ClosedAmplitudeMethod method, const char* list,
                                                const char* fock, const char* C, int32_t N,
                                                int32_t Nc, int32_t v4,
                                                const AmplitudeIterationSettings& s);

// As cc_closed_shell_energy, followed by the density stage: the response
// amplitudes (CCD, CCSD and the triples methods), the correlation
// densities, their back-transformation, the orbital relaxation into the
// relaxed AO densities, and for stage 2 the AO two-particle density in the
// integral list.  With v4 = 0 the ladder parts of the Lagrangian and of the
// two-particle density come from the AO integrals like the ladder itself.
// CC2 makes no density (the records stay as they were).
AmplitudeIterationResult cc_closed_shell_run(ClosedAmplitudeMethod method, const char* list, const char* fock,
                                             const char* C, int32_t N, int32_t Nc, int32_t v4,
                                             const ClosedDensityRequest& density,
                                             const AmplitudeIterationSettings& s);

// ---------------------------------------------------------------- orbital-optimised doubles
// What CC0D and CC02 leave: E0 of the determinant of the last pass, its
// doubles correlation energy E, the total E0 + E, the norm of the last
// pass and the passes run.
struct OrbitalOptimisedResult {
  double E0 = 0, E = 0, total = 0, norm = 0;
  int32_t passes = 0;
  bool converged = false;
};

// CC0D: CCD doubles with the singles replaced by the rotation C = B exp(K)
// of the start orbitals "Ca" (occupied-virtual, and for Nc > 0 also
// core-occupied and core-virtual parameters driven by the Fock couplings).
// Every pass rebuilds the determinant ("ci.D0nn", "ci.Jnn", "Fa", E0 from
// "H", the stored integral list and *constant) and every integral class of
// the driver's catalogue with the stored ladder, on the records the caller
// declared.  The first pass and the last one canonicalise the core,
// occupied and virtual blocks of "Ca" ("ea"); the last pass, which follows
// convergence or closes the limit s.iterations, rotates the doubles along
// and takes no step.  DIIS of depth s.depth over every block.  Collective.
OrbitalOptimisedResult cc_iterate_cc0d(const char* list, const double* constant, int32_t N, int32_t Nc,
                                       const AmplitudeIterationSettings& s);
// CC02: first-order doubles -K/D of the current block-canonical orbitals
// at every pass, the occupied-virtual rotation driven by the singles
// residual of those doubles (no core rotation).  Collective.
OrbitalOptimisedResult cc_iterate_cc02(const char* list, const double* constant, int32_t N, int32_t Nc,
                                       const AmplitudeIterationSettings& s);
// The whole method (cc0d non-zero: CC0D, else CC02) on a converged
// closed-shell RHF: declares the driver's records, iterates and releases
// them.  "Ca", "Fa" and "ea" are left for the orbitals of the last pass.
OrbitalOptimisedResult cc_orbital_optimised_run(int32_t cc0d, const char* list, const double* constant, int32_t N,
                                                int32_t Nc, const AmplitudeIterationSettings& s);

// ---------------------------------------------------------------- two bases
// "CCD&MP2": the doubles over the Nu = N - Nc - No virtuals of "ci.Cno"
// ("ci.Tuuoo") obey MP2 with the full Fock blocks "ci.Foo", "ci.Fuu" and
// K "ci.Ruuoo", the CCD terms added over the first s.Nv of them (the
// v-space classes of the closed-shell catalogue with the stored ladder).
// First-order start by conjugate gradients, then DIIS of depth s.depth.
// Prints the header, " E(2) =", one " it." line per pass; returns
// E = <T|K> and s.reference + E.  Collective.
AmplitudeIterationResult cc_iterate_ccd_mp2(int32_t Nu, const AmplitudeIterationSettings& s);
// The whole method on a converged closed-shell RHF ("Ca", "Fa"): the
// virtuals split into the N1 - Nc - No that the second basis carries
// (overlaps S_fp, S_pp) and the rest, the transformation into both spaces,
// the iteration, and the release of every record.  Stops with a message
// when the second basis has fewer functions than occupied orbitals or more
// than the first.  Collective.
AmplitudeIterationResult cc_ccd_mp2_run(const char* list, const char* S_fp, const char* S_pp, int32_t N, int32_t N1,
                                        int32_t Nc, const AmplitudeIterationSettings& s);

// ---------------------------------------------------------------- local methods
// In localised orbitals (the driver's records: "ci.Foo", "ci.Fvv" full
// blocks, "ci.eo", "ci.ev" their diagonals, "ci.Rvvoo" K):
// local MP2, A T = -K inside the pair domains Kvoo (ten_mask_pair_domains)
// by preconditioned conjugate gradients from T = 0, at most s.iterations
// passes, each printing " It=%2d: E=%16.12lf g=%7.1e" (E the Hylleraas
// functional); then the amplitude histogram.  Collective.
AmplitudeIterationResult cc_iterate_local_mp2(const char* Kvoo, const AmplitudeIterationSettings& s);
// Local CCD over all pairs: the first-order start by conjugate gradients,
// the CCD equations with the full Fock blocks by DIIS of depth 5, then the
// response equations of the same functional into "ci.Zvvoo".  Collective.
AmplitudeIterationResult cc_iterate_local_ccd(const AmplitudeIterationSettings& s);
// The whole method (ccd non-zero: "LCCD", else "LMP2_N5") on a converged
// closed-shell RHF: Boys localisation of the occupied and of the virtual
// orbitals with the dipole integrals `dipoles`, the transformation, the
// orbital and pair domains chosen with threshold ecut, the iteration, and
// the release of every record.  With q.stage 1 the relaxed q.D and q.W
// follow (canonical orbitals "Ca" with energies q.e, overlap "S"), the
// response of the localisations writing the dipole weights into the
// caller's three packed matrices `dipole_weights`; with 2 also the AO
// two-particle density in place of the integrals.  Collective.
AmplitudeIterationResult cc_local_run(int32_t ccd, const char* list, const char* dipoles, int32_t N, int32_t Nc,
                                      double ecut, const ClosedDensityRequest& q, const char* dipole_weights,
                                      const AmplitudeIterationSettings& s);

// The variant driver of "LMP2_N5" (ccd 0) and "LCCD" (ccd non-zero) on a
// converged closed-shell RHF ("Ca", "ea"): Boys localisation of the
// occupied and of the virtual orbitals with the nine packed multipole
// matrices `moments` (dipole, then second moments), their moments and
// Mulliken populations (the overlap S and "S12", the function offsets
// "n_basis" of the natoms atoms), the transformation with the AO Fock
// matrix `fock`, then local MP2 over all pairs with the pair energies and
// the table of the distant pairs, or local CCD with its response and the
// CCD density; the two-particle pieces go back to the AO basis and every
// record is released. No domains, no orbital relaxation, no gradient.
// Collective.
AmplitudeIterationResult cc_run_local_variant(int32_t ccd, const char* list, const char* S, const char* moments,
                                              const char* fock, int32_t natoms, int32_t N, int32_t Nc,
                                              const AmplitudeIterationSettings& s);

// LCCD+MP2: one set of doubles over the whole correlated space (NO, NV;
// "ci.TVVOO") with the non-canonical MP2 residual, the CCD terms added over
// the leading s.No occupied and s.Nv virtual orbitals (the first fragment's).
// First-order start by conjugate gradients, DIIS of depth 5; with response
// non-zero the response equations of the same functional into "ci.ZVVOO"
// follow.  Collective.
AmplitudeIterationResult cc_iterate_lccd_mp2(int32_t NO, int32_t NV, int32_t response,
                                             const AmplitudeIterationSettings& s);
// Developer checks of LCCD+MP2 by central differences (step 1e-4) of its
// correlation energy (iteration limit 80, threshold 1e-10, SCF energy 0)
// over the stored integrals `list`, the packed AO Fock matrix `fock`, the
// reference orbitals (localised with the three packed `dipoles` and sorted
// with the packed overlap S on the first M functions) and the counts of
// cc_lccd_mp2_run.  Each declares the driver's records for its call,
// prints its title and numbers on the master and returns them there:
// "Y(num):" the N x N derivative with respect to the coefficients of
// columns Nc .. N - 1 of the given localised orbitals (no new
// localisation) or of the reference orbitals (localised anew each time);
// "D(num):" the packed derivative with respect to the AO Fock matrix in
// the given localised orbitals; "Wx(num):" the three packed derivatives
// with respect to the dipole matrices (localised anew each time).  The
// off-diagonal elements of packed matrices are halved (the derivative with
// respect to one of the two equal elements).  Collective.
struct LccdMp2Check {
  const char* list;
  const char* S;
  const char* dipoles;
  const char* fock;
  const char* reference;
  int32_t N, Nc, NO, M, No, Nv;
};
std::vector<double> cc_check_lccd_mp2_orbital_gradient(const LccdMp2Check& c, const char* localized);
std::vector<double> cc_check_lccd_mp2_orbital_gradient_relocalised(const LccdMp2Check& c);
std::vector<double> cc_check_lccd_mp2_density(const LccdMp2Check& c, const char* localized);
std::vector<double> cc_check_lccd_mp2_dipole_weights(const LccdMp2Check& c);
// Master: reorders orbitals first .. first+count-1 of C (rows of N) by
// decreasing Mulliken population on the first M basis functions (S packed).
void cc_sort_orbitals_by_population(const char* S, const char* C, int32_t N, int32_t M, int32_t first,
                                    int32_t count);
// The whole method on a converged closed-shell RHF: localisation, sorting
// by the population on the first fragment's M functions, the two-space
// transformation, the iteration, and the release of every record.  s.No
// and s.Nv are the first fragment's correlated occupied and virtual
// counts.  The density request q and the dipole weights as for
// cc_local_run.  Collective.
AmplitudeIterationResult cc_lccd_mp2_run(const char* list, const char* S, const char* dipoles, int32_t N, int32_t Nc,
                                         int32_t NO, int32_t M, const ClosedDensityRequest& q,
                                         const char* dipole_weights, const AmplitudeIterationSettings& s);

// ---------------------------------------------------------------- fitted integrals
// The stored three-index integrals and the matrix A applied to both
// factors of every fitted four-index integral (the inverse square root of
// the fitting metric), M fitting functions.
struct FittedIntegrals {
  const char* layout;
  const char* values;
  const char* metric;
  int32_t M;
};
// As cc_closed_shell_energy with every MO integral class (the (vv|vv) one
// included) built from the fitted integrals; energy only.  Collective.
AmplitudeIterationResult cc_closed_shell_fitted(ClosedAmplitudeMethod method, const FittedIntegrals& fit,
                                                const char* fock, const char* C, int32_t N, int32_t Nc,
                                                const AmplitudeIterationSettings& s);

// ---------------------------------------------------------------- open shell
// The methods of the open-shell (unrestricted) driver: CID, CCD, CCSD and
// CCSD with the triples of converged amplitudes, as closed shell; MP3
// (always over the stored four-virtual integrals) and CCD with the
// fourth-order singles (CCD4S) and triples (CCD4ST), energies only.
enum class OpenAmplitudeMethod : int32_t { kCid, kCcd, kCcsd, kCcsdT, kCcsdT1, kCcsdBT, kMp3, kCcd4s, kCcd4st, kCisd };

// Parses "CID", "CCD", "CCSD", "CCSD4T", "CCSD4T#1", "CCSD4T#2", "MP3",
// "CCD4S", "CCD4ST", "CISD"; false for others.
bool cc_open_method_from_name(const char* theory, OpenAmplitudeMethod* method);

// The whole method on a converged UHF: declares the spin-blocked Fock
// blocks, integral classes and amplitude records, transforms the stored AO
// integrals `list` with the AO Fock matrices and orbitals of both spins (Nc
// frozen core orbitals of each spin; Noa, Nob correlated occupied), runs
// the DIIS iteration (depth 5) over the open-shell residual builders, adds
// the triples, and releases every record it declared.  v4 non-zero keeps
// the (vv|vv) integrals; 0 takes the ladder from the AO integrals.  Prints
// the transformation header, the spin-resolved second-order energy, one
// " it." line per pass with the " diis:" weights, the CCSD summary and the
// triples lines.  s.iterations and s.threshold limit the iteration,
// s.reference is the SCF energy.  Collective.
AmplitudeIterationResult cc_open_shell_energy(OpenAmplitudeMethod method, const char* list, const char* fock_a,
                                              const char* fock_b, const char* Ca, const char* Cb, int32_t N,
                                              int32_t Nc, int32_t Noa, int32_t Nob, int32_t v4,
                                              const AmplitudeIterationSettings& s);

// What cc_open_shell_run does besides the energy: response 1 solves the
// E1(CCSD) response equations for "ci.Zvoa", "ci.Zvob", "ci.Zvvooaa",
// "ci.Zvvoobb", "ci.Zvvooab" after UCCSD (CCSD only); before_release, when
// given, is called with context while the records still exist.
// density 1 (UCID, UCCD or UCCSD with v4 1; UCCD and UCCSD after their
// response) also forms the relaxed "Da", "Db", "D" and "W", density 2 in addition the AO two-particle density in place of the
// stored integrals (for the gradient).
struct OpenRunRequest {
  int32_t response = 0;
  int32_t density = 0;
  // Orbital-energy differences up to this get no off-diagonal element in
  // the full blocks of the triples methods' densities.
  double degenerate = 1e-8;
  void (*before_release)(void* context) = nullptr;
  void* context = nullptr;
};
AmplitudeIterationResult cc_open_shell_run(OpenAmplitudeMethod method, const char* list, const char* fock_a,
                                           const char* fock_b, const char* Ca, const char* Cb, int32_t N,
                                           int32_t Nc, int32_t Noa, int32_t Nob, int32_t v4,
                                           const OpenRunRequest& q, const AmplitudeIterationSettings& s);

// The master's test of an amplitude or response pass: 0 go on, 1 converged,
// 2 the norm or energy is not a finite number.
int32_t cc_pass_state(double norm, double energy, double threshold);
// Shares the master's verdict with every node and stops the run when it is
// 2 ("<name>: ... the <equations> equations diverge"); returns the verdict.
int32_t cc_share_pass_verdict(int32_t state, const char* name, const char* equations, int32_t k);

// The determinant CI truncated at excitation level K over orbitals Nc to
// N - 1 of C (restricted orbitals; Noa, Nob active electrons): the NE lowest
// total energies into E[0..NE-1] (master), and for state IE the AO one- and
// energy-weighted densities in D and W and the two-particle density written
// over the stored integral list. thresholds[1] is the Davidson threshold.
// With gradient > 0 and a closed shell the densities are relaxed: the
// orbital response (core-occupied rotations and the Z-vector equations, at
// most `limit` iterations, threshold thresholds[0]) of the canonical RHF
// orbitals C with energies e (S the packed overlap) is included.
void cc_run_ci_n(const char* list, const char* H, const char* S, const char* D, const char* W, const char* C,
                 const char* e, const double* Enuc, double* E, int32_t K, int32_t Nc, int32_t Noa, int32_t Nob, int32_t N,
                 int32_t NE, int32_t IE, int32_t gradient, int32_t limit, const double* thresholds);

}  // namespace kelvane
