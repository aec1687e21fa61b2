// The object that carries the precompiled test framework header every
// unit-test program reuses.
#include <gtest/gtest.h>
