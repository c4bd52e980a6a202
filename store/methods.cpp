/*
 * Maps each Method to its name, dimension count and function pointers through a constant table
 * read by position, so dispatch is one array access.
 */
#include "store/methods.h"

namespace vorn {
namespace {

// Indexed by Method; entry 0 (Method::none) is never asked for.
constexpr MethodDef methods[] = {
    {Method::none, "", 0, nullptr, nullptr},
    {Method::PCSX, "PCSX", 1, &preparePCSX, &evalPCSX},
    {Method::PCSXYS, "PCSXYS", 2, &preparePCSXYS, &evalPCSXYS},
    {Method::PCSXYG, "PCSXYG", 2, &preparePCSXYG, &evalPCSXYG},
    {Method::PCHX, "PCHX", 1, &preparePCHX, &evalPCHX},
    {Method::PCHXYG, "PCHXYG", 2, &preparePCHXYG, &evalPCHXYG},
};
// Counts rows only; their order must follow the enumerators by hand.
static_assert(sizeof methods / sizeof methods[0] == static_cast<int>(Method::PCHXYG) + 1);

}  // namespace

const MethodDef& methodDef(Method method) { return methods[static_cast<int>(method)]; }

}  // namespace vorn
