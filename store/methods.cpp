#include "store/methods.h"

namespace vorn {
namespace {

constexpr MethodDef methods[] = {
    {Method::PCSX, "PCSX", 1, &preparePCSX, &evalPCSX},
    {Method::PCSXYS, "PCSXYS", 2, &preparePCSXYS, &evalPCSXYS},
    {Method::PCSXYG, "PCSXYG", 2, &preparePCSXYG, &evalPCSXYG},
    {Method::PCHX, "PCHX", 1, &preparePCHX, &evalPCHX},
    {Method::PCHXYG, "PCHXYG", 2, &preparePCHXYG, &evalPCHXYG},
};

}  // namespace

const MethodDef& methodDef(Method method) {
  for (const MethodDef& def : methods)
    if (def.method == method) return def;
  return methods[0];  // not reached: every caller passes one of the five methods
}

}  // namespace vorn
