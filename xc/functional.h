// The exchange-correlation functional of a run: the descriptor kept in record
// "functional" (456 bytes, written once by the job set-up) and the parser
// that turns a functional name into kinds, fractions and parameters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kelvane {

struct FunctionalDescriptor {
  double exact_exchange;      //   0 fraction of exact exchange
  double exchange_scale;      //   8 factor on the density-functional exchange
  double attenuation_length;  //  16 length of the attenuated exchange kernels
  double reserved0[8];        //  24
  double c6_params[4];        //  88 C6 term: prefactor, gradient coefficient, form, parameter
  double p[32];               // 120 functional parameters (input key "p", then the name)
  double zero[2];             // 376 density regularisation thresholds (input key "zero")
  double density_floor;       // 392 smallest regularised density, 2^-50
  int32_t exchange_kind;      // 400
  int32_t correlation_kind;   // 404
  int32_t c6_flag;            // 408
  int32_t two_spin_flag;      // 412
  int32_t functional_type;    // 416 -1 none, 0 local, 1 gradient-corrected, 2 second derivatives
  int32_t vgga_flag;          // 420
  int32_t expansion_order;    // 424
  int32_t n[5];               // 428 input key "n"; n[4] is the VGGA kind
  int32_t reserved1;          // 448
  int32_t vgga_terms;         // 452
};
static_assert(sizeof(FunctionalDescriptor) == 456, "record \"functional\" is 456 bytes");
static_assert(offsetof(FunctionalDescriptor, c6_params) == 88 &&
                  offsetof(FunctionalDescriptor, p) == 120 &&
                  offsetof(FunctionalDescriptor, zero) == 376 &&
                  offsetof(FunctionalDescriptor, density_floor) == 392 &&
                  offsetof(FunctionalDescriptor, exchange_kind) == 400 &&
                  offsetof(FunctionalDescriptor, functional_type) == 416 &&
                  offsetof(FunctionalDescriptor, n) == 428 &&
                  offsetof(FunctionalDescriptor, vgga_terms) == 452,
              "FunctionalDescriptor layout");

// 2^-50: the smallest regularised density the set-up stores.
constexpr double kFunctionalDensityFloor = 8.881784197001252e-16;

// Fills the descriptor from an upper-case functional name: the kinds, the
// exact-exchange fraction and scale, and the parameters the name sets or
// reads from its parenthesised form ("PBE1(0.2,0.9)"). Fields the name does
// not set keep their values. 0 when the name is known, -1 otherwise.
int32_t xc_parse_functional(FunctionalDescriptor* descriptor, const char* name);

// What the parser let pass in a known name: a value in its brackets that
// cannot be read, lies outside its range or has no place ("PBE1(2)",
// "PBE1(0.25", "APBE(3,0.8,1)"), or the exact-exchange fraction that "PBE1_1"
// and "PBE1_2" take from key "p". One line without its newline, naming the
// functional, the value and its range; "" when all is well (also for an
// unknown name). `descriptor` is the one the parser filled.
std::string xc_functional_value_problem(const FunctionalDescriptor* descriptor, const char* name);

}  // namespace kelvane
