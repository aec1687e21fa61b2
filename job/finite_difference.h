// Tasks that differentiate the energy engine's results numerically with
// respect to quantities other than the nuclear positions: a method-defined
// step index ("NSS_NUM"), point charges at the potential points
// ("POTENTIAL") and coefficients on the functions of the extra fitting basis
// "Basis3" ("FUNCTIONAL"). Every node runs them; the engine is called on all
// nodes together (level 0); only the master touches records and prints.
#pragma once

namespace kelvane {

// "NSS_NUM": n = "ns_n" evaluations after the reference, step "ns_i" = -1,
// 0 .. n-1 of size "ns_d" = 0.001; records "ns_e1" (energies) and "ns_v1"
// (the "ns_v" vectors); prints "q:" (v_ref[d], (E_d - E_ref) / h per line)
// and "ss:" (line j component j of every (v_d - v_ref) / h).
void job_task_nss_num();
// "POTENTIAL": n = |"esp_n"| points; charges +-0.1 in "esp_q"; "esp_u1" the
// reference potentials, "esp_u2" the symmetrised packed response; prints
// " v=" lines with the discrepancy to the energy difference, " V:" and the
// "$esp" block.
void job_task_potential();
// "FUNCTIONAL": n = "esp_na" coefficients +-0.001 in "esp_qa"; "esp_U1",
// "esp_U2", "esp_V"; prints " U1:", " V(...)=" lines, "V:", " V:" and the
// "df>" density-fit block.
void job_task_functional();

}  // namespace kelvane
