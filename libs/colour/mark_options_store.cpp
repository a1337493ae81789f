#include "mark_options_store.h"

#include <vector>

namespace colour {

MarkOptions OptionsOfSet(MarkSet set) {
  return {set, set == MarkSet::ColourBlindSafe};
}

MarkOptions LoadMarkOptions(platform::SettingsStore& store, const std::string& key) {
  std::vector<platform::IntegerRead> reads(2);
  reads[0].Name = kMarkSetValueName;
  reads[1].Name = kMarkShapesValueName;
  store.ReadIntegers(key, reads);
  const bool safe = reads[0].Result == platform::ReadResult::Ok && reads[0].Value == 1;
  MarkOptions options = OptionsOfSet(safe ? MarkSet::ColourBlindSafe : MarkSet::Default);
  if (reads[1].Result == platform::ReadResult::Ok) options.Shapes = reads[1].Value != 0;
  return options;
}

MarkOptions LoadMarkOptions(const std::string& key) {
  auto store = platform::OpenUserSettings();
  return store ? LoadMarkOptions(*store, key) : MarkOptions{};
}

std::string SaveMarkOptions(const MarkOptions& options, platform::SettingsStore& store,
                            const std::string& key) {
  std::string error;
  if (!store.WriteIntegers(key,
                           {{kMarkSetValueName, static_cast<std::int32_t>(options.Set)},
                            {kMarkShapesValueName, options.Shapes ? 1 : 0}},
                           error))
    return error.empty() ? std::string("The mark colour setting could not be saved.") : error;
  return {};
}

std::string SaveMarkOptions(const MarkOptions& options, const std::string& key) {
  auto store = platform::OpenUserSettings();
  if (!store) return "The user's settings could not be opened.";
  return SaveMarkOptions(options, *store, key);
}

}  // namespace colour
