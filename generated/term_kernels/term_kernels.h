// Written by generated/tools/gen_kernels.py from the term files of generated/tools; do not edit.
// Term kernels of the generated engines: the terms of the singles and
// doubles equations, the CIS matrices and the MP4 triples energies. Arrays
// are full, first index fastest; counts are 32-bit, positions 64-bit.
#pragma once

#include <cstdint>

namespace kelvane {

// ci_r1_t1
void gk_s_ci_r1_t1(double* R1, const double* T1, const double* Foo, const double* Fvv, const double* Rvovo, int32_t No, int32_t Nv);
void gk_u_ci_r1_t1(double* R1a, double* R1b, const double* T1a, const double* T1b, const double* Fooa, const double* Foob, const double* Fvva, const double* Fvvb, const double* Rvovoaa, const double* Rvovobb, const double* Rvvooab, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
void gk_r_ci_r1_t1(double* R1, const double* T1, const double* Foo, const double* Fvv, const double* Rvovo, const double* Rvvoo, int32_t No, int32_t Nv);
void gk_r_ci_r1_fock(double* R1, const double* X, const double* Foo, const double* Fvv, int32_t No, int32_t Nv);

// ci_r1_t2
void gk_s_ci_r1_t2(double* R1, const double* T2, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv);
void gk_u_ci_r1_t2(double* R1a, double* R1b, const double* T2aa, const double* T2bb, const double* T2ab, const double* Fvoa, const double* Fvob, const double* Rvoooaa, const double* Rvooobb, const double* Rvoooab, const double* Rvoooba, const double* Rvvvoaa, const double* Rvvvobb, const double* Rvvvoab, const double* Rvvvoba, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
void gk_r_ci_r1_t2(double* R1, const double* T2, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv);
void gk_r_ci_r1_t2_nofock(double* R1, const double* T2, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv);

// ci_r2_fock
void gk_s_ci_r2_fock(double* R2, const double* T2, const double* Foo, const double* Fvv, int32_t No, int32_t Nv);
void gk_r_ci_r2_fock(double* R2, const double* T2, const double* Foo, const double* Fvv, double s, int32_t No, int32_t Nv);

// ci_r2_t1
void gk_s_ci_r2_t1(double* R2, const double* T1, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv);
void gk_u_ci_r2_t1(double* R2aa, double* R2bb, double* R2ab, const double* T1a, const double* T1b, const double* Fvoa, const double* Fvob, const double* Rvoooaa, const double* Rvooobb, const double* Rvoooab, const double* Rvoooba, const double* Rvvvoaa, const double* Rvvvobb, const double* Rvvvoab, const double* Rvvvoba, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
void gk_r_ci_r2_t1(double* R2, const double* T1, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv);
void gk_r_ci_r2_t1_nofock(double* R2, const double* T1, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv);

// ci_r2_t2
void gk_s_ci_r2_t2(double* R2, const double* T2, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvvv, int32_t No, int32_t Nv);
// gk_s_ci_r2_t2 by its element loops alone (the reference arithmetic)
void gk_s_ci_r2_t2_reference(double* R2, const double* T2, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvvv, int32_t No, int32_t Nv);
void gk_u_ci_r2_t2(double* R2aa, double* R2bb, double* R2ab, const double* T2aa, const double* T2bb, const double* T2ab, const double* Fooa, const double* Foob, const double* Fvva, const double* Fvvb, const double* Rooooaa, const double* Roooobb, const double* Rooooab, const double* Rvovoaa, const double* Rvovobb, const double* Rvovoab, const double* Rvovoba, const double* Rvvooab, const double* Rvvvvaa, const double* Rvvvvbb, const double* Rvvvvab, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
void gk_r_ci_r2_t2(double* R2, const double* T2, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvoo, const double* Rvvvv, int32_t No, int32_t Nv);
void gk_u_ci_r2ab_t2ab(double* R2ab, const double* T2ab, const double* Fooa, const double* Foob, const double* Fvva, const double* Fvvb, const double* Rooooab, const double* Rvovoaa, const double* Rvovobb, const double* Rvovoab, const double* Rvovoba, const double* Rvvvvab, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);

// cis_matrix
void gk_s_cis_matrix(double* A, const double* Foo, const double* Fvv, const double* Rvovo, int32_t No, int32_t Nv);
void gk_u_cis_matrix(double* A, const double* Fooa, const double* Foob, const double* Fvva, const double* Fvvb, const double* Rvovoaa, const double* Rvovobb, const double* Rvvooab, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
void gk_r_cis_matrix(double* A, const double* Foo, const double* Fvv, const double* Rvovo, const double* Rvvoo, int32_t No, int32_t Nv, int32_t flag);
void gk_u_cis_flip_matrix(double* A, const double* Foo, const double* Fvv, const double* Rvovo, int32_t No, int32_t Nv);

// cis_open_fock
void gk_r_cis_open_fock(double* Sscb, double* Svca, double* Svcb, double* Svsa, const double* Xscb, const double* Xvca, const double* Xvcb, const double* Xvsa, const double* Fcca, const double* Fccb, const double* Fsca, const double* Fssa, const double* Fssb, const double* Fvsb, const double* Fvva, const double* Fvvb, int32_t Nc, int32_t Ns, int32_t Nv);

// mp4_t3_energy
void gk_s_mp4_t3_energy(const double* T1, const double* T2, const double* Fvo, const double* Foo, const double* Fvv, const double* Rvvoo, const double* Rvooo, const double* Rvvvo, double* E, int32_t No, int32_t Nv);
void gk_u_mp4_t3_energy(const double* T1a, const double* T1b, const double* T2aa, const double* T2bb, const double* T2ab, const double* Fvoa, const double* Fvob, const double* Fooa, const double* Foob, const double* Fvva, const double* Fvvb, const double* Rvvooaa, const double* Rvvoobb, const double* Rvvooab, const double* Rvoooaa, const double* Rvooobb, const double* Rvoooab, const double* Rvoooba, const double* Rvvvoaa, const double* Rvvvobb, const double* Rvvvoab, const double* Rvvvoba, double* E, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
void gk_r_mp4_t3_energy(const double* T1, const double* T2, const double* Fvo, const double* Foo, const double* Fvv, const double* Rvvoo, const double* Rvooo, const double* Rvvvo, double* E, int32_t No, int32_t Nv);

// trip_r1_t3
void gk_s_trip_r1_t3(double* R1, const double* T3, const double* Rvvoo, int32_t No, int32_t Nv);
// gk_s_trip_r1_t3 by its element loops alone (the reference arithmetic)
void gk_s_trip_r1_t3_reference(double* R1, const double* T3, const double* Rvvoo, int32_t No, int32_t Nv);
void gk_u_trip_r1_t3(double* R1a, double* R1b, const double* T3aaa, const double* T3bbb, const double* T3aab, const double* T3abb, const double* Rvvooaa, const double* Rvvoobb, const double* Rvvooab, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
void gk_r_trip_r1_t3(double* R1, const double* T3, const double* Rvvoo, int32_t No, int32_t Nv);

// trip_r2_t3
void gk_s_trip_r2_t3(double* R2, const double* T3, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv);
// gk_s_trip_r2_t3 by its element loops alone (the reference arithmetic)
void gk_s_trip_r2_t3_reference(double* R2, const double* T3, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv);
void gk_u_trip_r2_t3(double* R2aa, double* R2bb, double* R2ab, const double* T3aaa, const double* T3bbb, const double* T3aab, const double* T3abb, const double* Fvoa, const double* Fvob, const double* Rvoooaa, const double* Rvooobb, const double* Rvoooab, const double* Rvoooba, const double* Rvvvoaa, const double* Rvvvobb, const double* Rvvvoab, const double* Rvvvoba, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
void gk_r_trip_r2_t3(double* R2, const double* T3, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv);

// trip_r3_t1
void gk_s_trip_r3_t1(double* R3, const double* T1, const double* Rvvoo, int32_t No, int32_t Nv);
// gk_s_trip_r3_t1 by its element loops alone (the reference arithmetic)
void gk_s_trip_r3_t1_reference(double* R3, const double* T1, const double* Rvvoo, int32_t No, int32_t Nv);
// gk_s_trip_r3_t1 without the fill of its triples output: only the canonical elements (each index chain strictly ascending) receive their sums; in the reference arithmetic it is gk_s_trip_r3_t1
void gk_s_trip_r3_t1_unfilled(double* R3, const double* T1, const double* Rvvoo, int32_t No, int32_t Nv);
// gk_s_trip_r3_t1_unfilled of the default arithmetic (in either) into R3 packed: its canonical elements that conserve Ms under the split declared now, one after another in the order of gk_triples_packed (gk_triples_packed_count of them)
void gk_s_trip_r3_t1_packed(double* R3, const double* T1, const double* Rvvoo, int32_t No, int32_t Nv);
void gk_u_trip_r3_t1(double* R3aaa, double* R3bbb, double* R3aab, double* R3abb, const double* T1a, const double* T1b, const double* Rvvooaa, const double* Rvvoobb, const double* Rvvooab, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
void gk_r_trip_r3_t1(double* R3, const double* T1, const double* Rvvoo, int32_t No, int32_t Nv);

// trip_r3_t2
void gk_s_trip_r3_t2(double* R3, const double* T2, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv);
// gk_s_trip_r3_t2 by its element loops alone (the reference arithmetic)
void gk_s_trip_r3_t2_reference(double* R3, const double* T2, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv);
// gk_s_trip_r3_t2 without the fill of its triples output: only the canonical elements (each index chain strictly ascending) receive their sums; in the reference arithmetic it is gk_s_trip_r3_t2
void gk_s_trip_r3_t2_unfilled(double* R3, const double* T2, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv);
// gk_s_trip_r3_t2_unfilled of the default arithmetic (in either) into R3 packed: its canonical elements that conserve Ms under the split declared now, one after another in the order of gk_triples_packed (gk_triples_packed_count of them)
void gk_s_trip_r3_t2_packed(double* R3, const double* T2, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv);
void gk_u_trip_r3_t2(double* R3aaa, double* R3bbb, double* R3aab, double* R3abb, const double* T2aa, const double* T2bb, const double* T2ab, const double* Fvoa, const double* Fvob, const double* Rvoooaa, const double* Rvooobb, const double* Rvoooab, const double* Rvoooba, const double* Rvvvoaa, const double* Rvvvobb, const double* Rvvvoab, const double* Rvvvoba, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
void gk_r_trip_r3_t2(double* R3, const double* T2, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv);

// trip_r3_t3
void gk_s_trip_r3_t3(double* R3, const double* T3, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvvv, int32_t No, int32_t Nv);
// gk_s_trip_r3_t3 by its element loops alone (the reference arithmetic)
void gk_s_trip_r3_t3_reference(double* R3, const double* T3, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvvv, int32_t No, int32_t Nv);
// gk_s_trip_r3_t3 without the fill of its triples output: only the canonical elements (each index chain strictly ascending) receive their sums; in the reference arithmetic it is gk_s_trip_r3_t3
void gk_s_trip_r3_t3_unfilled(double* R3, const double* T3, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvvv, int32_t No, int32_t Nv);
// gk_s_trip_r3_t3_unfilled of the default arithmetic (in either) into R3 packed: its canonical elements that conserve Ms under the split declared now, one after another in the order of gk_triples_packed (gk_triples_packed_count of them)
void gk_s_trip_r3_t3_packed(double* R3, const double* T3, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvvv, int32_t No, int32_t Nv);
void gk_s_trip_r3_t3_fock(double* R3, const double* T3, const double* Foo, const double* Fvv, int32_t No, int32_t Nv);
void gk_u_trip_r3_t3(double* R3aaa, double* R3bbb, double* R3aab, double* R3abb, const double* T3aaa, const double* T3bbb, const double* T3aab, const double* T3abb, const double* Fooa, const double* Foob, const double* Fvva, const double* Fvvb, const double* Rooooaa, const double* Roooobb, const double* Rooooab, const double* Rvovoaa, const double* Rvovobb, const double* Rvovoab, const double* Rvovoba, const double* Rvvooab, const double* Rvvvvaa, const double* Rvvvvbb, const double* Rvvvvab, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
void gk_r_trip_r3_t3(double* R3, const double* T3, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvoo, const double* Rvvvv, int32_t No, int32_t Nv);

}  // namespace kelvane
