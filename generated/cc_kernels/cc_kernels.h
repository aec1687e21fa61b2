// Written by generated/tools/gen_kernels.py from the term files of generated/tools; do not edit.
// Coupled-cluster term kernels of the generated engines: the terms nonlinear
// in the amplitudes. Arrays are full, first index fastest; counts are
// 32-bit, positions and scratch sizes 64-bit.
#pragma once

#include <cstdint>

namespace kelvane {

// cc_lambda_x1
void gk_s_cc_r12_t1t2x1(double* R1, double* R2, const double* T1, const double* T2, const double* X1, const double* Rvvoo, double s, int32_t No, int32_t Nv);
void gk_r_cc_r12_t1t2x1(double* R1, double* R2, const double* T1, const double* T2, const double* X1, const double* Rvvoo, double s, int32_t No, int32_t Nv);

// cc_lambda_x2
void gk_s_cc_r12_t1t2x2(double* R1, double* R2, const double* T1, const double* T2, const double* X2, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv);
void gk_r_cc_r12_t1t2x2(double* R1, double* R2, const double* T1, const double* T2, const double* X2, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv);

// cc_r12_t1t1t2t2
// The factor slot f is accepted and not applied: the terms enter with
// coefficient 1 whatever it holds (the SCCSD driver passes 0.5 and relies on that).
void gk_r_cc_r12_t1t1t2t2(double* R1, double* R2, const double* T1, const double* T2, const double* V, double f, int32_t No, int32_t Nv);

// cc_r1_t1t1x2y2
void gk_s_cc_r1_t1t1x2y2(double* R1, const double* T1, const double* U1, const double* X2, const double* Y2, double s, int32_t No, int32_t Nv);
void gk_r_cc_r1_t1t1x2y2(double* R1, const double* T1, const double* U1, const double* X2, const double* Y2, double s, int32_t No, int32_t Nv);

// cc_r1_t1x2
void gk_s_cc_r1_t1x2(double* R1, const double* T1, const double* X2, const double* Z2, double s, int32_t No, int32_t Nv);
void gk_u_cc_r1_t1x2(double* R1a, double* R1b, const double* T1a, const double* T1b, const double* X2aa, const double* X2bb, const double* X2ab, const double* Z2aa, const double* Z2bb, const double* Z2ab, double s, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
void gk_r_cc_r1_t1x2(double* R1, const double* T1, const double* X2, const double* Z2, double s, int32_t No, int32_t Nv);

// cc_r2_t1_powers
void gk_s_cc_r2_t1t1(double* R2, const double* X1, const double* Y1, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvvv, double s, int32_t No, int32_t Nv);
void gk_s_cc_r2_t1t1t1(double* R2, const double* X1, const double* Y1, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv);
void gk_s_cc_r2_t1t1x2(double* R2, const double* X1, const double* Y1, const double* T2, const double* Rvvoo, double s, int32_t No, int32_t Nv);

// cc_r2_t1pow
void gk_s_cc_r2_t1pow(double* R2, const double* T, const double* U, const double* V, double s, int32_t No, int32_t Nv);
void gk_u_cc_r2_t1pow(double* R2aa, double* R2bb, double* R2ab, const double* Ta, const double* Tb, const double* Ua, const double* Ub, const double* Vaa, const double* Vbb, const double* Vab, double s, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
void gk_r_cc_r2_t1pow(double* R2, const double* T, const double* U, const double* V, double s, int32_t No, int32_t Nv);

// cc_r2_t1x2
void gk_s_cc_r2_t1x2(double* R2, const double* T1, const double* X2, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv);
void gk_r_cc_r2_t1x2(double* R2, const double* T1, const double* X2, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv);
void gk_u_cc_r2_t1x2(double* R2aa, double* R2bb, double* R2ab, const double* T1a, const double* T1b, const double* X2aa, const double* X2bb, const double* X2ab, const double* Fvoa, const double* Fvob, const double* Rvoooaa, const double* Rvooobb, const double* Rvoooab, const double* Rvoooba, const double* Rvvvoaa, const double* Rvvvobb, const double* Rvvvoab, const double* Rvvvoba, double s, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);

// cc_r2_x2y2
void gk_s_cc_r2_x2y2(double* R2, const double* X2, const double* Y2, const double* Z2, double s, int32_t No, int32_t Nv);
void gk_u_cc_r2_x2y2(double* R2aa, double* R2bb, double* R2ab, const double* X2aa, const double* X2bb, const double* X2ab, const double* Y2aa, const double* Y2bb, const double* Y2ab, const double* Z2aa, const double* Z2bb, const double* Z2ab, double s, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
void gk_r_cc_r2_x2y2(double* R2, const double* X2, const double* Y2, const double* Z2, double s, int32_t No, int32_t Nv);

// cc_trip_r2_t1t3
void gk_s_trip_r2_t1t3(double* R2, const double* T1, const double* T3, const double* Rvvoo, double s, int32_t No, int32_t Nv);
// gk_s_trip_r2_t1t3 by its element loops alone (the reference arithmetic)
void gk_s_trip_r2_t1t3_reference(double* R2, const double* T1, const double* T3, const double* Rvvoo, double s, int32_t No, int32_t Nv);
void gk_s_trip_r2_t1t3_direct(double* R2, const double* T1, const double* T3, const double* Rvvoo, double s, int32_t No, int32_t Nv);

// cc_trip_r3_t1t3
void gk_s_trip_r3_t1t3(double* R3, const double* T1, const double* T3, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv);
// gk_s_trip_r3_t1t3 by its element loops alone (the reference arithmetic)
void gk_s_trip_r3_t1t3_reference(double* R3, const double* T1, const double* T3, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv);
// gk_s_trip_r3_t1t3 without the fill of its triples output: only the canonical elements (each index chain strictly ascending) receive their sums; in the reference arithmetic it is gk_s_trip_r3_t1t3
void gk_s_trip_r3_t1t3_unfilled(double* R3, const double* T1, const double* T3, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv);
// gk_s_trip_r3_t1t3_unfilled of the default arithmetic (in either) into R3 packed: its canonical elements that conserve Ms under the split declared now, one after another in the order of gk_triples_packed (gk_triples_packed_count of them)
void gk_s_trip_r3_t1t3_packed(double* R3, const double* T1, const double* T3, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv);

// cc_trip_r3_x2y2
// X2 and Y2 antisymmetric within their virtual and within their occupied pair (the default arithmetic
// sums their products over ascending pairs and keeps the buffers of such pairs by them)
void gk_s_trip_r3_x2y2(double* R3, const double* X2, const double* Y2, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv);
// gk_s_trip_r3_x2y2 by its element loops alone (the reference arithmetic)
void gk_s_trip_r3_x2y2_reference(double* R3, const double* X2, const double* Y2, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv);
// gk_s_trip_r3_x2y2 without the fill of its triples output: only the canonical elements (each index chain strictly ascending) receive their sums; in the reference arithmetic it is gk_s_trip_r3_x2y2
void gk_s_trip_r3_x2y2_unfilled(double* R3, const double* X2, const double* Y2, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv);
// gk_s_trip_r3_x2y2_unfilled of the default arithmetic (in either) into R3 packed: its canonical elements that conserve Ms under the split declared now, one after another in the order of gk_triples_packed (gk_triples_packed_count of them)
void gk_s_trip_r3_x2y2_packed(double* R3, const double* X2, const double* Y2, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv);

// cc_trip_r3_x2y3
// X2 antisymmetric within its virtual and within its occupied pair, Y3 within each of its index triples
// (the default arithmetic sums their products over ascending pairs and keeps the buffers of such pairs by them);
// Qo holds its occupied pair, antisymmetric by Y3, as its second half
void gk_s_trip_r3_x2y3(double* R3, const double* X2, const double* Y3, const double* Rvvoo, int32_t No, int32_t Nv);
// gk_s_trip_r3_x2y3 by its element loops alone (the reference arithmetic)
void gk_s_trip_r3_x2y3_reference(double* R3, const double* X2, const double* Y3, const double* Rvvoo, int32_t No, int32_t Nv);
// gk_s_trip_r3_x2y3 without the fill of its triples output: only the canonical elements (each index chain strictly ascending) receive their sums; in the reference arithmetic it is gk_s_trip_r3_x2y3
void gk_s_trip_r3_x2y3_unfilled(double* R3, const double* X2, const double* Y3, const double* Rvvoo, int32_t No, int32_t Nv);
// gk_s_trip_r3_x2y3_unfilled of the default arithmetic (in either) into R3 packed: its canonical elements that conserve Ms under the split declared now, one after another in the order of gk_triples_packed (gk_triples_packed_count of them)
void gk_s_trip_r3_x2y3_packed(double* R3, const double* X2, const double* Y3, const double* Rvvoo, int32_t No, int32_t Nv);

}  // namespace kelvane
