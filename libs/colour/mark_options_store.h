#pragma once
// The two values that choose a viewer's marks, kept in the user's settings
// under the viewer's key: which set of mark colours (0 the default) and
// whether shapes are drawn on marks.
#include <string>

#include "platform/settings_store.h"

namespace colour {

constexpr char kMarkSetValueName[] = "Mark Color Set";
constexpr char kMarkShapesValueName[] = "Shapes on Marks";

struct StoredMarkOptions {
  int Set = 0;  // 0 the default set, 1 colour-blind safe
  bool Shapes = false;
};

// A missing value, one that is not a whole number or a set number other
// than 0 and 1 gives the default set; a missing or unreadable shapes value
// follows the set (on with the colour-blind safe set).
StoredMarkOptions LoadStoredMarkOptions(platform::SettingsStore& store, const std::string& key);
// Both values in one save; the error text, empty on success.
std::string SaveStoredMarkOptions(const StoredMarkOptions& options, platform::SettingsStore& store,
                                  const std::string& key);

}  // namespace colour
