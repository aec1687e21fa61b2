// The classes of the QM model's flat two-electron lists: which atom, atom
// pair and index pairs each block of a list holds, where it starts and how
// many doubles it takes, in the one walk order every reader follows (per
// atom i in input order: its classes with every earlier atom j, then its
// one-centre classes).
//
// Lower-case letters are set-1 functions of an atom, upper-case set-2
// functions; n, m the set-1 and set-2 counts of an atom, P = n(n+1)/2,
// Q = m(m+1)/2, c = n m, g = n_i n_j.
#pragma once

#include <cstdint>

namespace kelvane {

enum QmEriClass : int32_t {
  // set-1 region
  kQmIiJj,      // (ii|jj)   P_i P_j
  kQmIiIj,      // (ii|ij)   P_i g
  kQmJjIj,      // (jj|ij)   P_j g
  kQmIjIj,      // (ij|ij)   g(g+1)/2, reserved: never written, never read
  kQmIiIi,      // (ii|ii)   P_i(P_i+1)/2
  // set-2 region, pair classes
  kQmIiJJ,      // (ii|JJ)   P_i Q_j
  kQmJjII,      // (jj|II)   P_j Q_i
  kQmIIJJ,      // (II|JJ)   Q_i Q_j
  kQmIiJJmix,   // (ii|jJ)   P_i c_j
  kQmJjIImix,   // (jj|iI)   P_j c_i
  kQmIIJJmix,   // (II|jJ)   Q_i c_j
  kQmJJIImix,   // (JJ|iI)   Q_j c_i
  kQmIIJJboth,  // (iI|jJ)   c_i c_j
  // set-2 region, one-centre classes
  kQmIiII,      // (ii|II)   P_i Q_i
  kQmIIII,      // (II|II)   Q_i(Q_i+1)/2
  kQmIiIImix,   // (ii|iI)   P_i c_i
  kQmIIIImix,   // (II|iI)   Q_i c_i
  kQmIIIIboth   // (iI|iI)   c_i(c_i+1)/2
};

struct QmEriClassEntry {
  int32_t kind;     // QmEriClass
  int32_t i, j;     // the later and the earlier atom; j = i for one-centre classes
  int64_t position; // first double, from the start of the region
  int64_t size;     // doubles
};

// Lists the classes of one region in walk order: region 1 the set-1 region;
// region 2 the set-2 piece of the level (level 1: (ii|jJ), (jj|iI), (ii|iI)
// only; level >= 2: every class with a set-2 function). offsets: the 2N+1
// function offsets (set-1 count of atom a = offsets[a+1] - offsets[a], set-2
// count = offsets[N+a+1] - offsets[N+a]). Writes to out when given one and
// returns the number of classes; the region's length is the last entry's
// position plus its size.
int64_t qm_list_eri_classes(QmEriClassEntry* out, const int32_t* offsets, int32_t n, int32_t region,
                            int32_t level);

// Region lengths in doubles: the set-1 region and the set-2 piece of the
// level (a level below 2 gives the level-1 piece). A length beyond the
// 32-bit range stops the run with a message.
void qm_size_eri_tensors(int32_t* set1, int32_t* set2, const int32_t* offsets, int32_t n, int32_t level);

}  // namespace kelvane
