// Fontconfig's configuration, made before the process's first font.
#include "picture/fontconfiguration.h"

#include <fontconfig/fontconfig.h>

namespace {

bool NamesCacheFolders(FcConfig* config) {
  FcStrList* folders = FcConfigGetCacheDirs(config);
  if (folders == nullptr) return false;
  const bool any = FcStrListNext(folders) != nullptr;
  FcStrListDone(folders);
  return any;
}

}  // namespace

void LoadFontConfiguration() {
  FcConfig* config = FcConfigCreate();
  if (config == nullptr) return;
  if (FcConfigParseAndLoad(config, nullptr, FcTrue) && NamesCacheFolders(config) && FcConfigBuildFonts(config)) {
    FcConfigSetCurrent(config);  // takes a reference of its own (fontconfig 2.11.1 and later)
  }
  FcConfigDestroy(config);
}
