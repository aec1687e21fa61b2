// The generated engines' family of the method dispatcher: the rows of the
// correlation stage for the names of the generated spin-orbital ("S_",
// "SN_"), unrestricted ("U_", "UN_") and restricted ("RM_", "RN_", "R_")
// engines. The dispatcher walks this table after the correlated methods'.
#include "job/dispatch_rows.h"

namespace kelvane::dispatch {

namespace {

// The rows in the order of their tests; at most one row holds for a name.
constexpr CorrelationRow kRows[] = {
    {"S_", nullptr, true, RowCondition::kAlways, EnergyRule::kNone,
     {nullptr, "the generated spin-orbital engine"}},
    {"U_", nullptr, true, RowCondition::kAlways, EnergyRule::kNone,
     {nullptr, "the generated unrestricted engine"}},
    {"SN_", nullptr, true, RowCondition::kAlways, EnergyRule::kNone,
     {nullptr, "orbital-optimised spin-orbital correlation"}},
    {"UN_", nullptr, true, RowCondition::kAlways, EnergyRule::kNone,
     {nullptr, "unrestricted orbital-optimised correlation"}},
    {"RM_", nullptr, true, RowCondition::kAlways, EnergyRule::kNone,
     {nullptr, "restricted orbital-optimised correlation"}, true},
    {"RN_", nullptr, true, RowCondition::kAlways, EnergyRule::kRestrictedOrbitalOptimised,
     {nullptr, "restricted orbital-optimised correlation"}},
    {"R_", nullptr, true, RowCondition::kAlways, EnergyRule::kGenerated,
     {nullptr, "the generated restricted engine"}},
};

}  // namespace

const CorrelationRowTable kGeneratedRows = {kRows, sizeof kRows / sizeof kRows[0], nullptr};

}  // namespace kelvane::dispatch
