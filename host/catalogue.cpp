// The catalogue query and the interface-version handshake: constants only, no data. The
// methods' entries come from the registry of methods.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/messages.h"
#include "host/exports.h"
#include "host/length_prefixed.h"
#include "methods/registry.h"
#include "vorn_version.h"

namespace {

constexpr std::int32_t catalogueSize = vorn::methodCount;

// The library description is a fixed text of the catalogue; the notice text carries the
// project version.
constexpr const char* libraryDescription = "Vorn Extrinsic Functions Package Version 1.1";
constexpr const char* noticeText =
    "vorndclib " VORN_VERSION ": interpolation functions for tabulated data. Provided as "
    "is, without warranty of any kind.";
constexpr const char* fallbackText = "Bad parameter(s)";
constexpr const char* clientTooOld = "Client is too old for this Library.";

// Text answers are copied into one static buffer; the host reads them before its next
// query. At most 254 characters are kept before the terminating NUL.
char replyBuffer[256];

char* reply(const char* text) {
  const std::size_t length = std::min<std::size_t>(std::strlen(text), sizeof replyBuffer - 2);
  std::memcpy(replyBuffer, text, length);
  replyBuffer[length] = '\0';
  return replyBuffer;
}

}  // namespace

VORN_EXPORT std::int32_t VORN_CALL querylibrary(std::int32_t funcIndex, std::int32_t itemIndex,
                                                std::int32_t* intValue, char** strValue) {
  if (funcIndex <= 0) {
    *intValue = -1;
    *strValue = reply(fallbackText);
    switch (itemIndex) {
      case 0:
        *intValue = 1;
        break;
      case 1:
        *intValue = 1;
        *strValue = reply(noticeText);
        break;
      case 2:
        *intValue = catalogueSize;
        *strValue = reply(libraryDescription);
        break;
      default:
        break;
    }
    return 1;
  }
  if (funcIndex > catalogueSize) return 0;

  const vorn::MethodDef& entry = vorn::methodDef(vorn::methodAt(funcIndex));
  const std::int32_t argumentCount = entry.catalogueItems[4];
  if (itemIndex == 1 || itemIndex == 2) {
    *intValue = 0;
    *strValue = reply(itemIndex == 1 ? entry.name : entry.description);
    return 1;
  }
  if (itemIndex >= 3 && itemIndex <= 7) {
    *intValue = entry.catalogueItems[itemIndex - 3];
    *strValue = nullptr;
    return 1;
  }
  if (itemIndex > 1000 && itemIndex <= 1010 && itemIndex - 1000 <= argumentCount) {
    const std::int32_t argument = itemIndex - 1000;
    *intValue = entry.arguments[argument - 1].attribute;
    *strValue = reply(entry.arguments[argument - 1].name);
    return 1;
  }
  return 0;
}

VORN_EXPORT std::int32_t VORN_CALL libinit(std::int32_t, std::int32_t clientVersion,
                                           char* msgBuf) {
  if (clientVersion >= 1) return 0;
  vorn::putLengthPrefixed(clientTooOld, msgBuf);
  vorn::writeLine(clientTooOld);
  return 1;
}
