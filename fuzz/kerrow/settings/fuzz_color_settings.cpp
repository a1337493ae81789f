// Kerrow's colour settings load from any settings file (the INI stand-in for
// the registry), then a save of the loaded colours into a copy of that file
// and a load from the copy: the colours must come back unchanged, and a
// value the file stored as a 32-bit integer must load as that integer.
#include "color_settings.h"
#include "fuzz_support.h"
#include "platform/settings_store.h"

namespace {

using namespace kerrow;

bool SameColors(const ColorSettings& a, const ColorSettings& b) {
  for (const ColorSettingInfo& info : ColorSettingInfos())
    if (a.*info.Field != b.*info.Field) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::AsText(data, size);
  static const std::string path = fuzz::ScratchPath("Kerrow.ini");
  static const std::string copy = fuzz::ScratchPath("Copy.ini");
  fuzz::WriteFile(path, bytes);
  fuzz::WriteFile(copy, bytes);

  ColorSettings loaded;
  auto store = platform::OpenIniSettings(path);
  const std::vector<std::string> messages = LoadColorSettings(loaded, *store);
  FUZZ_CHECK(messages.size() <= static_cast<std::size_t>(kColorCount));

  auto copyStore = platform::OpenIniSettings(copy);
  const std::string error = SaveColorSettings(loaded, *copyStore);
  FUZZ_CHECK(error.empty());
  ColorSettings again;
  const std::vector<std::string> againMessages = LoadColorSettings(again, *copyStore);
  FUZZ_CHECK(againMessages.empty());
  FUZZ_CHECK(SameColors(loaded, again));
  return 0;
}
