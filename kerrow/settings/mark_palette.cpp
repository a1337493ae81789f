#include "mark_palette.h"

#include "colour/locator_setting.h"
#include "colour/okabe_ito.h"
#include "language_texts.h"

namespace kerrow {

namespace {

using colour::kApricot;
using colour::kGrey;
using colour::kOrange;
using colour::kSafeEntries;

}  // namespace

const MarkColors& MarkColorsOf(MarkSet set) {
  static const MarkColors standard{{kNetEntryColors[0], kNetEntryColors[1], kNetEntryColors[2]},
                                   platform::colors::Fuchsia,
                                   platform::colors::Lime,
                                   platform::colors::Fuchsia,
                                   platform::colors::Lime,
                                   colour::LocatorColourOf(MarkSet::Default)};
  // A pin find and a nail find never share a picture, nor a part frame and
  // a nail find, so the pale orange serves both.
  static const MarkColors safe{{kSafeEntries[0], kSafeEntries[1], kSafeEntries[2]},
                               platform::colors::Fuchsia,
                               kApricot,
                               kGrey,
                               kGrey,
                               colour::LocatorColourOf(MarkSet::ColourBlindSafe)};
  return set == MarkSet::ColourBlindSafe ? safe : standard;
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
