#include "mark_palette.h"

#include "colour/mark_options_store.h"
#include "colour/okabe_ito.h"
#include "language_texts.h"

namespace kerrow {

namespace {

using colour::kApricot;
using colour::kGrey;
using colour::kOrange;
using colour::kSkyBlue;
using colour::kVermilion;
constexpr WinColor kWhite = 0xFFFFFF;

}  // namespace

const MarkColors& MarkColorsOf(MarkSet set) {
  static const MarkColors standard{{kNetEntryColors[0], kNetEntryColors[1], kNetEntryColors[2]},
                                   platform::colors::Fuchsia,
                                   platform::colors::Lime,        platform::colors::Fuchsia,
                                   platform::colors::Lime,        platform::colors::Aqua};
  // Only sets with white among the nets keep three nets 30 apart in paper
  // colours too (paper darkens every other colour to 0.28 of its light);
  // a pin find and a nail find never share a picture, nor a part frame and
  // a nail find, so the pale orange serves both.
  static const MarkColors safe{
      {kVermilion, kSkyBlue, kWhite}, platform::colors::Fuchsia, kApricot, kGrey, kGrey, kOrange};
  return set == MarkSet::ColourBlindSafe ? safe : standard;
}

MarkOptions OptionsOfSet(MarkSet set) {
  return {set, set == MarkSet::ColourBlindSafe};
}

WinColor DefaultColor(const ColorSettingInfo& info, MarkSet set) {
  if (set == MarkSet::ColourBlindSafe && info.Field == &ColorSettings::SearchDeviceBodyColor)
    return kApricot;
  return info.Default;
}

ColorSettings DefaultColors(MarkSet set) {
  ColorSettings colors;
  for (const ColorSettingInfo& info : ColorSettingInfos())
    colors.*info.Field = DefaultColor(info, set);
  return colors;
}

void ChangeMarkSet(ColorSettings& colors, MarkSet from, MarkSet to) {
  for (const ColorSettingInfo& info : ColorSettingInfos())
    if (colors.*info.Field == DefaultColor(info, from)) colors.*info.Field = DefaultColor(info, to);
}

MarkOptions LoadMarkOptions(platform::SettingsStore& store) {
  const colour::StoredMarkOptions stored = colour::LoadStoredMarkOptions(store, kColorSettingsKey);
  return {stored.Set == 1 ? MarkSet::ColourBlindSafe : MarkSet::Default, stored.Shapes};
}

MarkOptions LoadMarkOptions() {
  auto store = platform::OpenUserSettings();
  return store ? LoadMarkOptions(*store) : MarkOptions{};
}

std::string SaveMarkOptions(const MarkOptions& options, platform::SettingsStore& store) {
  return colour::SaveStoredMarkOptions({static_cast<int>(options.Set), options.Shapes}, store,
                                       kColorSettingsKey);
}

std::string SaveMarkOptions(const MarkOptions& options) {
  auto store = platform::OpenUserSettings();
  if (!store) return "The user's settings could not be opened.";
  return SaveMarkOptions(options, *store);
}

QString MarkTextOf(int language, MarkText id) {
  const bool chinese = language == kLanguageChinese;
  switch (id) {
    case MarkText::ColourBlindSafe:
      return chinese ? QString::fromUtf8(u8"色盲安全配色") : QStringLiteral("Colour-blind safe");
    case MarkText::ShapesOnMarks:
      return chinese ? QString::fromUtf8(u8"標記加上形狀") : QStringLiteral("Shapes on marks");
  }
  return {};
}

}  // namespace kerrow
