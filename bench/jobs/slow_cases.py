#!/usr/bin/env python3
"""Whole-program cases too slow for CI, run and checked as CI checks a case.

    slow_cases.py KELVANE [CASE ...]        (default: every case; list: -l)

Each folder under bench/jobs/cases/ is a case as under tests/cases/ (an
"input" and an "expect", see tests/cases/run_case.py): it runs through
run_case.py with the shipped basis library, and the script prints each
case's seconds and whether it passed; it exits non-zero when one failed.
Not run in CI; run it before a change to the code a case names is merged.

The cases, and the cheaper case in tests/cases/ that keeps their code path
in CI:

  dft_water_scalar_relativistic_hessian (about 15 s on one core):
      the analytic Kohn-Sham (PBE) Hessian at the scalar-relativistic level
      with physical c and finite nuclei, against central differences of the
      analytic gradient. Its fine grid (accuracy=1e-12,1e-12) is what lets
      the differences meet to 1.5e-6: on the default grid, or with either
      half of the accuracy at 1e-6, element (1,1) misses by 1e-5 to 1e-3.
      In CI: dft_water_scalar_relativistic_hessian_limit (the same Hessian
      code with c = 1e6 and point nuclei equals the non-relativistic one).
  tddft_water_scalar_relativistic_gradient (about 18 s on one core):
      the gradient of the first TDDFT singlet at the scalar-relativistic
      level against Richardson-extrapolated differences of the state
      energy on the same fine grid (on the default grid the H x difference
      misses by 4e-3). In CI: tddft_water_scalar_relativistic_gradient_limit
      (the same state-gradient code in the non-relativistic limit) and
      tddft_water_scalar_relativistic (the physical-c state energies).
  gen_s_ccsd_water_ccpvdz_fc, gen_s_ccsd_2_water_ccpvdz_fc (about 25 s and
      15 s on one core): spin-orbital CCSD and its Jacobi form of water in
      cc-pVDZ with the oxygen 1s frozen against the independent programs'
      energy. In CI: gen_s_ccsd_water_sto3g_fc and
      gen_s_ccsd_2_water_sto3g_fc (the same frozen-core code equal to
      restricted CCSD, whose cc-pVDZ energy gen_r_ccsd_water_ccpvdz_fc
      checks against the same programs), and the all-electron 6-31G and
      STO-3G cases against them.
  gen_s_ccsdt_water_631g (about 16 s on one core): spin-orbital CCSDT of
      water in 6-31G with all electrons correlated against the TCE's
      energy, and the iterations of its two stages bounded by today's
      (13 and 14). In CI: gen_s_ccsdt_water_sto3g and
      gen_s_ccsdt_n9_water_sto3g (the same drivers and bounds in STO-3G).
  sn_hf_water_ccpvdz, sn_mp2_water_ccpvdz, sn_cisd_water_ccpvdz (about 26 s
      each on one core): the four-component spinor path of water in
      cc-pVDZ in the non-relativistic limit under the names SN_HF, SN_MP2
      and SN_CISD, whose stored energies are the reference, the MP2 and the
      CISD energy against the peers' (the SN_CISD case checks all three of
      one run). In CI: sn_hf_water_sto3g, sn_mp2_water_sto3g and
      sn_cisd_water_sto3g (the same three steps and the stored energy of
      each name, in STO-3G, the CISD against the non-relativistic
      frozen-core CISD), and the cc-pVDZ four-component integrals of the
      same basis in dft_fractional_four_component_water_limit and the
      other *_four_component_*_limit cases.
  gen_s_ccsd_water_631g (about 7 s on one core): spin-orbital CCSD of water
      in 6-31G with all electrons against the independent programs'
      energy. In CI: gen_s_ccsd_2_water_631g (the same equations and the
      same energy through the Jacobi form) and gen_s_ccsd_water_sto3g (this
      driver against the same programs in STO-3G, with its densities).
  gen_s_ccd_water_ccpvdz_ae (about 5 s on one core): spin-orbital CCD of
      water in cc-pVDZ, all electrons. In CI: gen_s_ccd_hydroxyl_631g (the
      same driver, open shell) and gen_s_ccd_n8_water_sto3g, and the same
      cc-pVDZ energy from the restricted and unrestricted codes
      (gen_r_ccd_water_ccpvdz_ae, gen_u_ccd_water_ccpvdz_ae,
      corr_ccd_water_ccpvdz_ae, incore_ccd_water_ccpvdz).
  sn_cc02c_water_ccpvdz (about 9 s on one core): the spin-orbital CC02C of
      water in cc-pVDZ with the O 1s core against the restricted RN_CC02
      with core=1. In CI: sn_cc02c_water_sto3g (the same comparison, core
      and relaxed-density energy in STO-3G), sn_cc02c_water_sto3g_all_electrons
      and the open-shell sn_cc02c_oh_uhf_ccpvdz in cc-pVDZ.
  sn_ccsd_mp2_water_ccpvdz (about 10 s on one core): spin-orbital CCSD&MP2
      of water in cc-pVDZ, the second basis the first, against the peers'
      CCSD fc energy. In CI: sn_ccsd_mp2_oh_uhf_ccpvdz (the same two stages
      and second basis after UHF in cc-pVDZ against the peers' UHF, UMP2 and
      UCCSD fc energies; a closed shell is its case of equal spins) and
      sn_ccsd_mp2_oh_rohf_sto3g.
  gen_s_mp4_n8_water_631g_fc (about 6 s on one core): spin-orbital MP4
      with the quadruples from their full denominator, 6-31G, oxygen 1s
      frozen, against theory=mp4sdtq and S_MP4 of the same input. In CI:
      gen_s_mp4_n8_water_sto3g_fc (the same comparisons in STO-3G) and
      gen_r_mp4_water_631g_fc (the 6-31G energy from the restricted code).
  ri_hf_benzene_def2svp_plain_inverse, ri_mp2_benzene_def2svp_plain_inverse
      (about 2 s and 3 s on one core): fitted HF and MP2 of benzene with the
      plain inverse of a nearly dependent fitting metric (smallest
      eigenvalue 2.4e-9), the same energy in both arithmetics. In CI:
      ri_hf_nh3_def2svp_plain_inverse, ri_hf_water_ccpvdz_plain_inverse and
      ri_hf_benzene_ccpvdz_plain_inverse (the same solve through the
      metric's factor, the last two against psi4).

  casscf_n2_ccpvdz_cas1010 (about 9 s on one core, 80 s under the
      reference arithmetic): N2 CAS(10,10) in cc-pVDZ, the ground state
      that leaves the symmetric saddle point of its orbitals by energy for
      the minimum below, within the default iteration limit. In CI:
      casscf_water_sto3g_cas44_core_ground_iterative_4_roots and
      _5_roots (the same trial without the symmetry) and
      casscf_water_631g_cas46_core (the default arithmetic's steps within
      the default limit).

The fine-grid physical-c gradients of the other Kohn-Sham theories
(osdft_, ledft_ and le1dft_water_scalar_relativistic_gradient, a few
seconds each) stay in tests/cases/.
"""
import os
import subprocess
import sys
import time

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CASES = os.path.join(TOP, "bench", "jobs", "cases")


def main():
    args = sys.argv[1:]
    names = sorted(d for d in os.listdir(CASES) if os.path.isfile(os.path.join(CASES, d, "expect")))
    if args == ["-l"]:
        print("\n".join(names))
        return
    if not args:
        sys.exit("usage: slow_cases.py KELVANE [CASE ...]   (list the cases: slow_cases.py -l)")
    kelvane, wanted = os.path.abspath(args[0]), args[1:] or names
    unknown = [n for n in wanted if n not in names]
    if unknown:
        sys.exit("slow_cases: no case %s under %s" % (", ".join(unknown), CASES))
    if not os.access(kelvane, os.X_OK):
        sys.exit("slow_cases: %s is no program to run" % kelvane)
    env = dict(os.environ, basis=os.path.join(TOP, "basis"))
    failed = []
    for name in wanted:
        start = time.time()
        proc = subprocess.run([sys.executable, os.path.join(TOP, "tests", "cases", "run_case.py"), kelvane,
                               os.path.join(CASES, name)], env=env, capture_output=True, text=True)
        ok = proc.returncode == 0
        print("%-48s %7.1f s  %s" % (name, time.time() - start, "passed" if ok else "FAILED"), flush=True)
        if not ok:
            failed.append(name)
            sys.stdout.write(proc.stderr[-4000:])
    print("slow cases: %d passed, %d failed" % (len(wanted) - len(failed), len(failed)))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
