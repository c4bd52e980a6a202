// The library boundary: the nine exports the modelling system looks up by name. Plain C,
// stdcall on 32-bit Windows; no C++ exception and no allocation failure crosses it.
#pragma once

#include <cstdint>

#include "methods/method_list.h"

#if defined(_WIN32) && !defined(_WIN64)
#define VORN_CALL __stdcall
#else
#define VORN_CALL
#endif

#if defined(_WIN32)
#define VORN_EXPORT extern "C" __declspec(dllexport)
#else
#define VORN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// The host's error callback: (1, code, length-prefixed message, context) -> answer.
typedef std::int32_t(VORN_CALL* VornErrorCallback)(std::int32_t one, std::int32_t code,
                                                    const char* message, void* context);

VORN_EXPORT std::int32_t VORN_CALL querylibrary(std::int32_t funcIndex, std::int32_t itemIndex,
                                                std::int32_t* intValue, char** strValue);
VORN_EXPORT std::int32_t VORN_CALL libinit(std::int32_t unused, std::int32_t clientVersion,
                                           char* msgBuf);
VORN_EXPORT void VORN_CALL xcreate(void** handle);
VORN_EXPORT void VORN_CALL xfree(void** handle);

#define VORN_INTERPOLATION_EXPORT(name)                                                   \
  VORN_EXPORT std::int32_t VORN_CALL name(void* unused, std::int32_t mode,                 \
                                          std::int32_t nargs, const double* args,          \
                                          double* fval, double* grad, double* hess,        \
                                          VornErrorCallback errorCallback,                 \
                                          void* callbackContext)
#define VORN_DECLARE_EXPORT(name, exportName) VORN_INTERPOLATION_EXPORT(exportName);
VORN_METHODS(VORN_DECLARE_EXPORT)
#undef VORN_DECLARE_EXPORT
