// The method table of the closed-shell engine ("R_" theories).
#include "generated/drivers/cis.h"
#include "generated/drivers/closed_shell_doubles.h"
#include "generated/drivers/drivers_cc2.h"
#include "generated/drivers/hcis.h"
#include "generated/drivers/lmp2.h"
#include "generated/drivers/mp2.h"
#include "generated/drivers/mp2_analysis.h"
#include "generated/drivers/perturbation.h"
#include "generated/higher_drivers/ccsdsd_r.h"
#include "generated/higher_drivers/ccsdsdi.h"
#include "generated/higher_drivers/cis2.h"
#include "generated/higher_drivers/cis2dt.h"
#include "generated/higher_drivers/cis3.h"
#include "generated/higher_drivers/cisdsd_closed.h"
#include "generated/higher_drivers/cisd.h"
#include "generated/higher_drivers/cisdi.h"
#include "generated/higher_drivers/cisdt.h"
#include "generated/setup/method_table.h"
#include "generated/setup/method_table_run.h"

namespace kelvane {

namespace {

// a.energy points at element 0 of the front end's array, the one gen_apply_energy_rule reads. Of
// the density records only Doo, Dvv and Pvvoo are handed over.
void run_mp2(const GenRestrictedArgs& a) {
  gen_r_mp2(a.rec[kRFoo], a.rec[kRFvv], a.rec[kRRvvoo], a.rec[kRDoo], a.rec[kRDvv], a.rec[kRPvvoo], a.energy,
            a.no, a.nv);
}

// The orbital-specific virtual analysis follows the MP2 it replaces.
void run_olmp2(const GenRestrictedArgs& a) {
  // Both calls are handed the same density records and the same energy cell, so a value written by
  // the second takes the place of the first.
  run_mp2(a);
  gen_r_olmp2(a.rec[kRFoo], a.rec[kRFvv], a.rec[kRRvvoo], a.rec[kRDoo], a.rec[kRDvv], a.rec[kRPvvoo], a.energy,
              a.no, a.nv);
}

// Runs for "MP2_DIAG" and "MP2_DIAG_L" alike. The difference lies in the orbitals the front end
// built the blocks from: the SCF orbitals for the first, "loc_Cno" for the second.
void run_mp2_diag(const GenRestrictedArgs& a) {
  gen_r_mp2_diag(a.rec[kRFoo], a.rec[kRFvv], a.rec[kRRvvoo], a.energy, a.no, a.nv);
}

// The virtual space is one function per basis function, grouped by atom.
void run_lmp2(const GenRestrictedArgs& a) {
  // a.nv is N here, not the number of virtual orbitals, because gen_restricted_local_switch
  // returns 1 for this method. No other runner in the table takes Svv or the atom count.
  gen_r_lmp2(a.rec[kRFoo], a.rec[kRFvv], a.rec[kRSvv], a.rec[kRRvvoo], "n_basis", a.energy, a.natoms, a.no, a.nv);
}

// No energy pointer is passed, so the row has to be marked kA; marked kE, the run would stop on
// the NaN left in element 0.
void run_hcis(const GenRestrictedArgs& a) {
  gen_r_hcis(a.rec[kRFoo], a.rec[kRFvv], a.rec[kRRvovo], a.rec[kRRvvoo], a.no, a.nv);
}

void run_poooo(const GenRestrictedArgs& a) { gen_r_poooo(a.rec[kRFoo], a.rec[kRFvv], a.rec[kRRvvoo], a.no, a.nv); }

// "state=k" selects root k - 1 (the front end refuses k = 0).
void run_cis(const GenRestrictedArgs& a) {
  // The driver counts roots from 0, so state 1 becomes root 0. The energy pointer stays at element
  // 0 whichever root is chosen.
  gen_r_cis(a.rec[kRFoo], a.rec[kRFvv], a.rec[kRRvovo], a.rec[kRRvvoo], a.rec[kRDoo], a.rec[kRDvv],
            a.rec[kRPvovo], a.rec[kRPvvoo], a.energy, a.no, a.nv, a.istate - 1);
}

// flag tells "CID" (0) from "CID_MM" (1); all else in the two calls is the same. No amplitude
// record is passed, unlike in run_ccd.
void run_cid(const GenRestrictedArgs& a, int32_t flag) {
  gen_r_cid(a.rec[kRFoo], a.rec[kRFvv], a.rec[kRRoooo], a.rec[kRRvvoo], a.rec[kRRvovo], a.rec[kRRvvvv],
            a.rec[kRDoo], a.rec[kRDvv], a.rec[kRPoooo], a.rec[kRPvvoo], a.rec[kRPvovo], a.rec[kRPvvvv], a.energy,
            a.no, a.nv, flag);
}
void run_cid_0(const GenRestrictedArgs& a) { run_cid(a, 0); }
void run_cid_1(const GenRestrictedArgs& a) { run_cid(a, 1); }

// Takes the records of run_cid plus Tvvoo. run_mmp2_ccd depends on that one, since it goes on to
// use the amplitudes after run_ccd_1 has returned.
void run_ccd(const GenRestrictedArgs& a, int32_t flag) {
  gen_r_ccd(a.rec[kRFoo], a.rec[kRFvv], a.rec[kRRoooo], a.rec[kRRvvoo], a.rec[kRRvovo], a.rec[kRRvvvv],
            a.rec[kRTvvoo], a.rec[kRDoo], a.rec[kRDvv], a.rec[kRPoooo], a.rec[kRPvvoo], a.rec[kRPvovo],
            a.rec[kRPvvvv], a.energy, a.no, a.nv, flag);
}
void run_ccd_0(const GenRestrictedArgs& a) { run_ccd(a, 0); }
void run_ccd_1(const GenRestrictedArgs& a) { run_ccd(a, 1); }

void run_sccd(const GenRestrictedArgs& a) {
  gen_r_sccd(a.rec[kRFoo], a.rec[kRFvv], a.rec[kRRoooo], a.rec[kRRvvoo], a.rec[kRRvovo], a.rec[kRRvvvv],
             a.rec[kRTvvoo], a.rec[kRDoo], a.rec[kRDvv], a.rec[kRPoooo], a.rec[kRPvvoo], a.rec[kRPvovo],
             a.rec[kRPvvvv], a.energy, a.no, a.nv);
}

void run_ccd1(const GenRestrictedArgs& a) {
  gen_r_ccd1(a.rec[kRFoo], a.rec[kRFvv], a.rec[kRRoooo], a.rec[kRRvvoo], a.rec[kRRvovo], a.rec[kRRvvvv],
             a.rec[kRDoo], a.rec[kRDvv], a.rec[kRPoooo], a.rec[kRPvvoo], a.rec[kRPvovo], a.rec[kRPvvvv], a.energy,
             a.no, a.nv, 1);
}

void run_mp3(const GenRestrictedArgs& a) {
  gen_r_mp3(a.rec[kRFoo], a.rec[kRFvv], a.rec[kRRoooo], a.rec[kRRvvoo], a.rec[kRRvovo], a.rec[kRRvvvv],
            a.rec[kRDoo], a.rec[kRDvv], a.rec[kRPoooo], a.rec[kRPvvoo], a.rec[kRPvovo], a.rec[kRPvvvv], a.energy,
            a.no, a.nv);
}

void run_mp4dq(const GenRestrictedArgs& a) {
  gen_r_mp4dq(a.rec[kRFoo], a.rec[kRFvv], a.rec[kRRoooo], a.rec[kRRvvoo], a.rec[kRRvovo], a.rec[kRRvvvv],
              a.rec[kRDoo], a.rec[kRDvv], a.rec[kRPoooo], a.rec[kRPvvoo], a.rec[kRPvovo], a.rec[kRPvvvv],
              a.energy, a.no, a.nv);
}

// The singles bring in Fvo, Rvooo and Rvvvo with the densities Dvo, Pvooo and Pvvvo, which
// run_mp4dq leaves out. All the names are plain strings, so the compiler does not notice a swapped
// pair.
void run_mp4sdq(const GenRestrictedArgs& a) {
  gen_r_mp4sdq(a.rec[kRFoo], a.rec[kRFvo], a.rec[kRFvv], a.rec[kRRoooo], a.rec[kRRvooo], a.rec[kRRvvoo],
               a.rec[kRRvovo], a.rec[kRRvvvo], a.rec[kRRvvvv], a.rec[kRDoo], a.rec[kRDvo], a.rec[kRDvv],
               a.rec[kRPoooo], a.rec[kRPvooo], a.rec[kRPvvoo], a.rec[kRPvovo], a.rec[kRPvvvo], a.rec[kRPvvvv],
               a.energy, a.no, a.nv);
}

void run_mp4(const GenRestrictedArgs& a) {
  gen_r_mp4(a.rec[kRFoo], a.rec[kRFvo], a.rec[kRFvv], a.rec[kRRoooo], a.rec[kRRvooo], a.rec[kRRvvoo], a.rec[kRRvovo],
            a.rec[kRRvvvo], a.rec[kRRvvvv], a.rec[kRDoo], a.rec[kRDvo], a.rec[kRDvv], a.rec[kRPoooo],
            a.rec[kRPvooo], a.rec[kRPvvoo], a.rec[kRPvovo], a.rec[kRPvvvo], a.rec[kRPvvvv], a.energy, a.no, a.nv);
}

void run_pt4sdq_v(const GenRestrictedArgs& a) {
  // kREv names "pt_ev", which the front end fills for "PT4SDQ_V" alone, so another row can use
  // this runner only if gen_prepare_restricted_orbitals is extended too. "ci_Xvv" is not declared
  // beforehand; the front end frees it if it exists afterwards.
  gen_r_pt4sdq_v(a.rec[kRFoo], a.rec[kRFvo], a.rec[kRFvv], a.rec[kRRoooo], a.rec[kRRvooo], a.rec[kRRvvoo],
                 a.rec[kRRvovo], a.rec[kRRvvvo], a.rec[kRRvvvv], a.rec[kREv], a.rec[kRDoo], a.rec[kRDvo], a.rec[kRDvv],
                 a.rec[kRXvv], a.rec[kRPoooo], a.rec[kRPvooo], a.rec[kRPvvoo], a.rec[kRPvovo], a.rec[kRPvvvo],
                 a.rec[kRPvvvv], a.energy, a.no, a.nv);
}

// The SDQ series with the operator in "ci_Voo", "ci_Vvv" as zeroth order.
void run_pt4sdq(const GenRestrictedArgs& a) {
  // Has no table row of its own: it is the last step of run_mmp2 and run_mmp2_ccd and expects Voo
  // and Vvv to hold the operator already.
  gen_r_pt4sdq(a.rec[kRFoo], a.rec[kRFvo], a.rec[kRFvv], a.rec[kRRoooo], a.rec[kRRvooo], a.rec[kRRvvoo],
               a.rec[kRRvovo], a.rec[kRRvvvo], a.rec[kRRvvvv], a.rec[kRVoo], a.rec[kRVvv], a.rec[kRDoo],
               a.rec[kRDvo], a.rec[kRDvv], a.rec[kRPoooo], a.rec[kRPvooo], a.rec[kRPvvoo], a.rec[kRPvovo],
               a.rec[kRPvvvo], a.rec[kRPvvvv], a.rec[kRXoo], a.rec[kRXvv], a.energy, a.no, a.nv);
}

// The optimised operator, then the series with it.
void run_mmp2(const GenRestrictedArgs& a) {
  gen_r_mmp2(a.rec[kRFoo], a.rec[kRFvv], a.rec[kRRoooo], a.rec[kRRvvoo], a.rec[kRRvovo], a.rec[kRRvvvv],
             a.rec[kRVoo], a.rec[kRVvv], a.energy, a.no, a.nv);
  // Must come second, since it works with the operator that the call above leaves in Voo and Vvv.
  // It is handed the same energy cell, so the series has the last word on the energy that is
  // stored.
  run_pt4sdq(a);
}

// CCD through the matrix products (its amplitudes and densities in the
// records), the operator fitted to its densities, then the series with it.
void run_mmp2_ccd(const GenRestrictedArgs& a) {
  // The fit below needs Tvvoo, Doo and Dvv from this step, and the series is then handed Doo and
  // Dvv again, so the three steps cannot change places.
  run_ccd_1(a);
  gen_r_mmp2_ccd(a.rec[kRFoo], a.rec[kRFvv], a.rec[kRVoo], a.rec[kRVvv], a.rec[kRRvvoo], a.rec[kRTvvoo],
                 a.rec[kRDoo], a.rec[kRDvv], a.no, a.nv);
  run_pt4sdq(a);
}

void run_ccd4s(const GenRestrictedArgs& a) {
  gen_r_ccd4s(a.rec[kRFoo], a.rec[kRFvo], a.rec[kRFvv], a.rec[kRRoooo], a.rec[kRRvooo], a.rec[kRRvvoo],
              a.rec[kRRvovo], a.rec[kRRvvvo], a.rec[kRRvvvv], a.rec[kRDoo], a.rec[kRDvo], a.rec[kRDvv],
              a.rec[kRPoooo], a.rec[kRPvooo], a.rec[kRPvvoo], a.rec[kRPvovo], a.rec[kRPvvvo], a.rec[kRPvvvv],
              a.energy, a.no, a.nv);
}

// The singles-doubles amplitude drivers, converged to 1e-10.
// Each is followed by its lambda stage (flag 0, right-hand side Fvo and
// Rvvoo), which writes the nine density records.
template <void (*driver)(const char*, const char*, const char*, const char*, const char*, const char*, const char*,
                         const char*, const char*, const char*, const char*, double*, int32_t, int32_t, double)>
void run_singles_doubles(const GenRestrictedArgs& a) {
  // driver is fixed at compile time, so each instance is an ordinary function that fits the run
  // pointer of a row. No density records are passed. "VQCISD", "VCCSD" and "SCCSD" use an instance
  // directly as their runner, with no lambda call after it.
  driver(a.rec[kRFoo], a.rec[kRFvo], a.rec[kRFvv], a.rec[kRRoooo], a.rec[kRRvooo], a.rec[kRRvvoo], a.rec[kRRvovo],
         a.rec[kRRvvvo], a.rec[kRRvvvv], a.rec[kRTvo], a.rec[kRTvvoo], a.energy, a.no, a.nv, 1e-10);
}

// Expands to 22 names: nine blocks, nine densities, Tvo and Tvvoo, then the two right-hand sides.
// run_ccsdsd writes its list out because it passes Yvo and Yvvoo in the last two places.
#define KELVANE_R_LAMBDA_RECORDS(a)                                                                             \
  a.rec[kRFoo], a.rec[kRFvo], a.rec[kRFvv], a.rec[kRRoooo], a.rec[kRRvooo], a.rec[kRRvvoo], a.rec[kRRvovo],    \
      a.rec[kRRvvvo], a.rec[kRRvvvv], a.rec[kRDoo], a.rec[kRDvo], a.rec[kRDvv], a.rec[kRPoooo], a.rec[kRPvooo], \
      a.rec[kRPvvoo], a.rec[kRPvovo], a.rec[kRPvvvo], a.rec[kRPvvvv], a.rec[kRTvo], a.rec[kRTvvoo], a.rec[kRFvo], \
      a.rec[kRRvvoo]

void run_ccsd(const GenRestrictedArgs& a) {
  run_singles_doubles<gen_r_ccsd>(a);
  // Needs the converged Tvo and Tvvoo of the call above. This lambda driver also takes a.energy,
  // which those of "CCSD_1" and "QCISD" do not.
  gen_r_ccsd_lambda(KELVANE_R_LAMBDA_RECORDS(a), a.energy, a.no, a.nv, 0, 1e-10);
}

void run_ccsd_1(const GenRestrictedArgs& a) {
  run_singles_doubles<gen_r_ccsd_1>(a);
  gen_r_ccsd_1_lambda(KELVANE_R_LAMBDA_RECORDS(a), a.no, a.nv, 0, 1e-10);
}

void run_qcisd(const GenRestrictedArgs& a) {
  run_singles_doubles<gen_r_qcisd>(a);
  gen_r_qcisd_lambda(KELVANE_R_LAMBDA_RECORDS(a), a.no, a.nv, 0, 1e-10);
}

#undef KELVANE_R_LAMBDA_RECORDS

// The closed-shell CCSD ground state (its correlation energy in element 0),
// then ionised state IE into element IE, copied to element 0.
void run_ccsdsdi(const GenRestrictedArgs& a) {
  run_singles_doubles<gen_r_ccsd>(a);
  const char* const blocks[9] = {a.rec[kRFoo],   a.rec[kRFvo],   a.rec[kRFvv],   a.rec[kRRoooo], a.rec[kRRvooo],
                                 a.rec[kRRvvoo], a.rec[kRRvovo], a.rec[kRRvvvo], a.rec[kRRvvvv]};
  // a.energy[0] goes in by value as the ground-state energy just computed, while the result goes
  // to element istate. With istate=2, element 2 is written and then copied to element 0, where
  // gen_apply_energy_rule looks. The array ends at element nstates, so istate must not exceed
  // that.
  gen_r_ccsdsdi(blocks, a.rec[kRTvo], a.rec[kRTvvoo], a.energy + a.istate, a.energy[0], a.no, a.nv, a.nstates,
                a.istate, 1e-10);
  a.energy[0] = a.energy[a.istate];
}

// The closed-shell CCSD ground state (its correlation energy in element 0),
// excited state IE into element IE with its densities and the right-hand
// side of the ground-state response, the response adding its densities,
// then element IE copied to element 0.
void run_ccsdsd(const GenRestrictedArgs& a) {
  run_singles_doubles<gen_r_ccsd>(a);
  const char* const blocks[9] = {a.rec[kRFoo],   a.rec[kRFvo],   a.rec[kRFvv],   a.rec[kRRoooo], a.rec[kRRvooo],
                                 a.rec[kRRvvoo], a.rec[kRRvovo], a.rec[kRRvvvo], a.rec[kRRvvvv]};
  const char* const densities[9] = {a.rec[kRDoo],   a.rec[kRDvo],   a.rec[kRDvv],   a.rec[kRPoooo], a.rec[kRPvooo],
                                    a.rec[kRPvvoo], a.rec[kRPvovo], a.rec[kRPvvvo], a.rec[kRPvvvv]};
  gen_r_ccsdsd(blocks, a.rec[kRTvo], a.rec[kRTvvoo], densities, a.rec[kRYvo], a.rec[kRYvvoo], a.energy + a.istate,
               a.energy[0], a.no, a.nv, a.nstates, a.istate, 1e-10);
  // The flag is 1 where run_ccsd passes 0, and the right-hand sides are Yvo and Yvvoo as
  // gen_r_ccsdsd leaves them, so this call has to follow that one.
  gen_r_ccsd_lambda(a.rec[kRFoo], a.rec[kRFvo], a.rec[kRFvv], a.rec[kRRoooo], a.rec[kRRvooo], a.rec[kRRvvoo],
                    a.rec[kRRvovo], a.rec[kRRvvvo], a.rec[kRRvvvv], a.rec[kRDoo], a.rec[kRDvo], a.rec[kRDvv],
                    a.rec[kRPoooo], a.rec[kRPvooo], a.rec[kRPvvoo], a.rec[kRPvovo], a.rec[kRPvvvo], a.rec[kRPvvvv],
                    a.rec[kRTvo], a.rec[kRTvvoo], a.rec[kRYvo], a.rec[kRYvvoo], a.energy, a.no, a.nv, 1, 1e-10);
  // The copy waits until the response has run, because that call is still handed the whole energy
  // array.
  a.energy[0] = a.energy[a.istate];
}

void run_cc2(const GenRestrictedArgs& a) {
  const char* const blocks[9] = {a.rec[kRFoo],   a.rec[kRFvo],   a.rec[kRFvv],   a.rec[kRRoooo], a.rec[kRRvooo],
                                 a.rec[kRRvvoo], a.rec[kRRvovo], a.rec[kRRvvvo], a.rec[kRRvvvv]};
  gen_r_cc2(blocks, a.rec[kRTvo], a.rec[kRTvvoo], a.energy, a.no, a.nv, 1e-10);
}

// The nine Fock and integral records in the drivers' order.
struct Blocks9 {
  // The array lives inside the object, so the pointer from Blocks9(a).name is good only until the
  // end of the full expression that creates it. The runners below use it within a single call;
  // keeping it longer needs a named object.
  const char* name[9];
  explicit Blocks9(const GenRestrictedArgs& a)
      : name{a.rec[kRFoo],   a.rec[kRFvo],   a.rec[kRFvv],   a.rec[kRRoooo], a.rec[kRRvooo],
             a.rec[kRRvvoo], a.rec[kRRvovo], a.rec[kRRvvvo], a.rec[kRRvvvv]} {}
};

// &a.rec[kRDoo] serves as the list of nine densities, because the enum places Doo, Dvo, Dvv and
// the six P records side by side. An enumerator inserted between kRDoo and kRPvvvv would shift the
// names the driver sees.
void run_cisd(const GenRestrictedArgs& a) { gen_r_cisd(Blocks9(a).name, &a.rec[kRDoo], a.energy, a.no, a.nv); }

void run_cisdt(const GenRestrictedArgs& a) {
  gen_r_cisdt(Blocks9(a).name, &a.rec[kRDoo], a.energy, a.no, a.nv, a.nstates, a.istate);
}

// "state=k" stores ionised root k - 1 and writes its densities.
void run_cisdi(const GenRestrictedArgs& a) {
  const char* const blocks[7] = {a.rec[kRFoo],   a.rec[kRFvo],   a.rec[kRFvv],  a.rec[kRRoooo],
                                 a.rec[kRRvooo], a.rec[kRRvvoo], a.rec[kRRvovo]};
  const char* const densities[7] = {a.rec[kRDoo],   a.rec[kRDvo],   a.rec[kRDvv],  a.rec[kRPoooo],
                                    a.rec[kRPvooo], a.rec[kRPvvoo], a.rec[kRPvovo]};
  // The two lists stop at seven entries, without Rvvvo, Rvvvv and the matching densities, so they
  // cannot be replaced by Blocks9 or by a pointer into a.rec.
  gen_r_cisdi(blocks, densities, a.energy, a.no, a.nv, a.nstates, a.istate - 1);
}

// "state=k" corrects singlet root k - 1.
void run_cis2dt(const GenRestrictedArgs& a) {
  // Leaves out Roooo and Rvvvv and has Rvvoo before Rvovo, the reverse of run_cis2. Both records
  // hold v*v*o*o doubles, so a swap would not show in their sizes.
  const char* const blocks[7] = {a.rec[kRFoo],   a.rec[kRFvo],   a.rec[kRFvv],  a.rec[kRRvooo],
                                 a.rec[kRRvvoo], a.rec[kRRvovo], a.rec[kRRvvvo]};
  gen_r_cis2dt(blocks, a.energy, a.no, a.nv, a.istate - 1);
}

// "state=k" stores root k of the reference and the singles (0: the ground
// state); the blocks come with Rvovo before Rvvoo.
void run_cis2(const GenRestrictedArgs& a) {
  const char* const blocks[7] = {a.rec[kRFoo],   a.rec[kRFvo],   a.rec[kRFvv],  a.rec[kRRvooo],
                                 a.rec[kRRvovo], a.rec[kRRvvoo], a.rec[kRRvvvo]};
  const char* const densities[7] = {a.rec[kRDoo],   a.rec[kRDvo],   a.rec[kRDvv],  a.rec[kRPvooo],
                                    a.rec[kRPvovo], a.rec[kRPvvoo], a.rec[kRPvvvo]};
  // istate goes in unshifted, unlike in run_cis and run_cis2dt, because 0 is a valid choice here.
  gen_r_cis2(blocks, densities, a.energy, a.no, a.nv, a.istate);
}

// The nine blocks with Rvovo before Rvvoo, and the densities alike.
struct Blocks9r {
  const char* name[9];
  const char* density[9];
  explicit Blocks9r(const GenRestrictedArgs& a)
      : name{a.rec[kRFoo],   a.rec[kRFvo],   a.rec[kRFvv],   a.rec[kRRoooo], a.rec[kRRvooo],
             a.rec[kRRvovo], a.rec[kRRvvoo], a.rec[kRRvvvo], a.rec[kRRvvvv]},
        density{a.rec[kRDoo],   a.rec[kRDvo],   a.rec[kRDvv],   a.rec[kRPoooo], a.rec[kRPvooo],
                a.rec[kRPvovo], a.rec[kRPvvoo], a.rec[kRPvvvo], a.rec[kRPvvvv]} {}
};

// The extra driver argument keeps this from fitting the run pointer of a row, so run_cis3_full and
// run_cis3_n8 each bind one driver to it.
void run_cis3(const GenRestrictedArgs& a,
              void (*driver)(const char* const*, const char* const*, double*, int32_t, int32_t, int32_t)) {
  const Blocks9r b(a);
  driver(b.name, b.density, a.energy, a.no, a.nv, a.istate);
}

// "state=k" stores state k of the NE states.
void run_cisdsd_t(const GenRestrictedArgs& a) {
  const Blocks9r b(a);
  // istate comes before nstates here, the other way round from run_cisdt and run_cisdi. Both are
  // int32_t, so the compiler accepts either order.
  gen_r_cisdsd_t(b.name, b.density, a.energy, a.no, a.nv, a.istate, a.nstates);
}
void run_cis3_full(const GenRestrictedArgs& a) { run_cis3(a, gen_r_cis3); }
void run_cis3_n8(const GenRestrictedArgs& a) { run_cis3(a, gen_r_cis3_n8); }

constexpr GenRowKind kE = GenRowKind::kStoresEnergy;
constexpr GenRowKind kA = GenRowKind::kAnalysis;
constexpr GenRowCondition kAny = GenRowCondition::kAlways;

// The kind must agree with the runner: after a kA row gen_apply_energy_rule ends the run without
// storing, while a kE row has to leave a finite value in element 0. A null runner keeps a name
// known without drivers behind it. Methods that need special orbitals or a starting operator are
// also compared by name in front_restricted.cpp, so renaming one means changing both places.
constexpr GenRestrictedRow kRows[] = {
    {"HCIS", kAny, kA, run_hcis},
    {"MP2", kAny, kE, run_mp2},
    {"LMP2", kAny, kE, run_lmp2},
    {"OLMP2", kAny, kE, run_olmp2},
    {"POOOO", kAny, kA, run_poooo},
    {"POOOO_L", kAny, kA, run_poooo},
    {"MP2_DIAG", kAny, kE, run_mp2_diag},
    {"MP2_DIAG_L", kAny, kE, run_mp2_diag},
    {"MMP2", kAny, kE, run_mmp2},
    {"MMP2J", kAny, kE, nullptr},
    {"MMP2(CCD)", kAny, kE, run_mmp2_ccd},
    {"MMP2C(CCD)", kAny, kE, nullptr},
    {"CIS", kAny, kE, run_cis},
    {"CIS2", kAny, kE, run_cis2},
    {"CIS3", kAny, kE, run_cis3_full},
    {"CIS3_N8", kAny, kE, run_cis3_n8},
    {"CIS2DT", kAny, kE, run_cis2dt},
    {"CC2", kAny, kE, run_cc2},
    {"MP3", kAny, kE, run_mp3},
    {"CID", kAny, kE, run_cid_0},
    {"CID_MM", kAny, kE, run_cid_1},
    {"MP4DQ", kAny, kE, run_mp4dq},
    {"MP4SDQ", kAny, kE, run_mp4sdq},
    {"PT4SDQ_V", kAny, kE, run_pt4sdq_v},
    {"CCD1", kAny, kE, run_ccd1},
    {"CCD", kAny, kE, run_ccd_0},
    {"CCD_MM", kAny, kE, run_ccd_1},
    {"SCCD", kAny, kE, run_sccd},
    {"CCD4S", kAny, kE, run_ccd4s},
    {"CISD", kAny, kE, run_cisd},
    {"CISDT", kAny, kE, run_cisdt},
    {"CISDI", kAny, kE, run_cisdi},
    {"CISDSD_T", kAny, kE, run_cisdsd_t},
    {"MP4", kAny, kE, run_mp4},
    {"QCISD", kAny, kE, run_qcisd},
    {"VQCISD", kAny, kE, run_singles_doubles<gen_r_vqcisd>},
    {"CCSD", kAny, kE, run_ccsd},
    {"CCSD_1", kAny, kE, run_ccsd_1},
    {"CCSDSD", kAny, kE, run_ccsdsd},
    {"CCSDSDI", kAny, kE, run_ccsdsdi},
    {"VCCSD", kAny, kE, run_singles_doubles<gen_r_vccsd>},
    {"SCCSD", kAny, kE, run_singles_doubles<gen_r_sccsd>},
};
constexpr int32_t kRowCount = sizeof kRows / sizeof kRows[0];

}  // namespace

const GenRestrictedRow* gen_restricted_rows(int32_t* count) {
  *count = kRowCount;
  return kRows;
}

const GenRestrictedRow* gen_find_restricted_row(const char* method) {
  // Every row here is marked kAny, so the name alone decides and no state count is asked for,
  // unlike in the spin-orbital lookup.
  return gen_find_row_by_name(kRows, kRowCount, method);
}

void gen_dispatch_restricted(const GenRestrictedArgs& args, const char* method) {
  // The lookup result goes on unchecked, so a name without a row arrives as null. The prefix is
  // passed apart because method has already lost its "R_" in gen_run_engine.
  gen_run_table_row(gen_find_restricted_row(method), args, "R_", method);
}

}  // namespace kelvane
