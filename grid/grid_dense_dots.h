// Dense dot-product tiles of the blocked grid drivers: the products of a
// block's basis-value rows with density-matrix rows or weighted value rows,
// with free row strides so that triangles and strips of a matrix can be
// formed without copies.
#pragma once

#include <cstdint>

namespace kelvane {

// c[j ldc + i] += sum over l < len of a[i lda + l] b[j ldb + l] for i < h,
// j < w. len is a multiple of 4 (rows padded with zeros); each dot is summed
// in four lanes (indices 0, 1, 2, 3 mod 4, in index order), result
// (s2 + s0) + (s3 + s1). add false: the dots are stored in place of c's
// elements (which need not be set).
void grid_dense_dots(const double* a, int64_t lda, const double* b, int64_t ldb, double* c, int64_t ldc,
                     int32_t h, int32_t w, int32_t len, bool add = true);

// The lower triangle (i <= j) of the same products for a square n x n
// result, in strips of rows j; entries above the diagonal inside a strip's
// diagonal tile are written too (callers ignore them). a and b hold n rows.
void grid_dense_dots_lower(const double* a, int64_t lda, const double* b, int64_t ldb, double* c, int64_t ldc,
                           int32_t n, int32_t len, bool add = true);

// The products of the default arithmetic: c[i ldc + j] = sum over l of
// a[i lda + l] b[l ldb + j] for i < h, j < w (w a multiple of 4; rows of B
// and C padded to it), each element one chain of fused multiply-adds over l
// in ascending order, started at zero (add: the sum then added to c's
// element). The AVX-512, AVX2 and plain forms give the same bits.
//
// shape selects the terms that are formed:
//   kProductsFull    l < len for every element;
//   kProductsUpperB  B is upper triangular (B[l][j] = 0 for l > j): the
//                    terms known to be zero may be left out;
//   kProductsLowerC  only the elements j <= i are needed; others may be
//                    written too (callers ignore them);
//   kProductsLowerA  A is lower triangular (A[i][l] = 0 for l > i): the
//                    terms known to be zero may be left out.
// Terms left out are exact zeros, so that leaving them out changes no bit
// (a chain started at +0 never holds -0).
enum GridProductsShape : int32_t {
  kProductsFull = 0,
  kProductsUpperB = 1,
  kProductsLowerC = 2,
  kProductsLowerA = 3
};
void grid_fma_products(const double* a, int64_t lda, const double* b, int64_t ldb, double* c, int64_t ldc,
                       int32_t h, int32_t w, int32_t len, bool add = false, int32_t shape = kProductsFull);

// The same products in the plain form whatever the processor (the tests
// compare the two forms).
void grid_fma_products_plain(const double* a, int64_t lda, const double* b, int64_t ldb, double* c,
                             int64_t ldc, int32_t h, int32_t w, int32_t len, bool add = false,
                             int32_t shape = kProductsFull);

// The same products with A given by its transpose: A's element (i, l) is
// at[l ldat + i] (at holds len rows of at least h elements). The terms and
// their order are those of grid_fma_products, so that the bits are the
// same as with A itself.
void grid_fma_products_at(const double* at, int64_t ldat, const double* b, int64_t ldb, double* c, int64_t ldc,
                          int32_t h, int32_t w, int32_t len, bool add = false, int32_t shape = kProductsFull);
void grid_fma_products_at_plain(const double* at, int64_t ldat, const double* b, int64_t ldb, double* c,
                                int64_t ldc, int32_t h, int32_t w, int32_t len, bool add = false,
                                int32_t shape = kProductsFull);

// One form of the products by number, for the tests and benchmarks: 0
// plain, 1 four columns to a vector (AVX2), 2 eight (AVX-512); transposed:
// A given by its transpose as in grid_fma_products_at. False (nothing
// done) where the processor lacks the form's extension or the vector forms
// are turned off (KELVANE_KERNELS=generic).
bool grid_fma_products_form(int32_t form, bool transposed, const double* a, int64_t lda, const double* b,
                            int64_t ldb, double* c, int64_t ldc, int32_t h, int32_t w, int32_t len, bool add,
                            int32_t shape);

}  // namespace kelvane
