#include "mark_options_store.h"

#include <vector>

namespace colour {

StoredMarkOptions LoadStoredMarkOptions(platform::SettingsStore& store, const std::string& key) {
  std::vector<platform::IntegerRead> reads(2);
  reads[0].Name = kMarkSetValueName;
  reads[1].Name = kMarkShapesValueName;
  store.ReadIntegers(key, reads);
  StoredMarkOptions options;
  if (reads[0].Result == platform::ReadResult::Ok && reads[0].Value == 1) options.Set = 1;
  options.Shapes = options.Set == 1;
  if (reads[1].Result == platform::ReadResult::Ok) options.Shapes = reads[1].Value != 0;
  return options;
}

std::string SaveStoredMarkOptions(const StoredMarkOptions& options, platform::SettingsStore& store,
                                  const std::string& key) {
  std::string error;
  if (!store.WriteIntegers(
          key, {{kMarkSetValueName, options.Set}, {kMarkShapesValueName, options.Shapes ? 1 : 0}},
          error))
    return error.empty() ? std::string("The mark colour setting could not be saved.") : error;
  return {};
}

}  // namespace colour
