// Assembly of molecular-orbital integral blocks from windows of a cubic
// source array.
//
// V: g^4 doubles, V(P,Q,R,S) at P + g (Q + g (R + g S)), in the block
// preparation <PQ|RS> = (PR|QS) (P and R electron 1). B: a four-index block
// with extents DP, DQ, DR (the fourth is not needed), B(w,x,y,z) at
// w + DP (x + DQ (y + DR z)). For every l < NP, k < NQ, j < NR, i < NS, with
// P = P0 + l, Q = Q0 + k, R = R0 + j, S = S0 + i:
//   sign >= 0: B(BP + l, BQ + k, BR + j, BS + i) += V(P, Q, R, S)
//   sign <= 0: B(BP + l, BQ + k, BR + j, BS + i) -= V(Q, P, R, S)
// so sign 0 adds the antisymmetrised <PQ||RS>, 1 the direct and -1 minus the
// exchange term. B is accumulated into. Offsets are formed in 64 bits.
#pragma once

namespace kelvane {

void gk_mo_block_add(double* B, const double* V, int P0, int Q0, int R0, int S0, int NP, int NQ, int NR, int NS,
                     int BP, int BQ, int BR, int BS, int DP, int DQ, int DR, int DS, int g, int sign);

}  // namespace kelvane
