#pragma once
// The marks' set and shapes, one type for both viewers, and the two values
// that keep them in the user's settings under the viewer's own key: which
// set of mark colours and whether shapes are drawn on marks.
#include <cstdint>
#include <string>

#include "platform/settings_store.h"

namespace colour {

constexpr char kMarkSetValueName[] = "Mark Color Set";
constexpr char kMarkShapesValueName[] = "Shapes on Marks";

// The stored numbers: 0 the default set, 1 colour-blind safe.
enum class MarkSet : std::int32_t { Default = 0, ColourBlindSafe = 1 };

struct MarkOptions {
  MarkSet Set = MarkSet::Default;
  bool Shapes = false;  // "Shapes on marks"
};

// What choosing a set brings: shapes on with the colour-blind safe set.
MarkOptions OptionsOfSet(MarkSet set);

// A missing value, one that is not a whole number or a set number other
// than 0 and 1 gives the default set; a missing or unreadable shapes value
// follows the set (on with the colour-blind safe set).
MarkOptions LoadMarkOptions(platform::SettingsStore& store, const std::string& key);
MarkOptions LoadMarkOptions(const std::string& key);  // from the user's settings
// Both values in one save; the error text, empty on success.
std::string SaveMarkOptions(const MarkOptions& options, platform::SettingsStore& store,
                            const std::string& key);
std::string SaveMarkOptions(const MarkOptions& options, const std::string& key);

}  // namespace colour
