// The Cartesian component tables live with the integral primitives, where the
// product assembly and the one-electron kernels reach them without depending
// on the two-electron library.
#pragma once

#include "integrals/primitives/cartesian_tables.h"
