#include "window_placement.h"

#include <iterator>
#include <utility>
#include <vector>

namespace kerrow {

namespace {

constexpr const char* kNames[] = {"Left",      "Top",        "Width",     "Height",
                                  "Maximized", "Panel Area", "Panel Size"};
constexpr const char* kFailuresNames[] = {"Failures Area", "Failures Size", "Failures Tabbed",
                                          "Failures Front"};

std::int32_t DockArea(std::int32_t area) {
  return area == 1 || area == 8 ? area : 2;
}

}  // namespace

WindowPlacement LoadWindowPlacement(platform::SettingsStore& store) {
  std::vector<platform::IntegerRead> reads;
  for (const char* name : kNames) reads.push_back({name});
  store.ReadIntegers(kWindowPlacementKey, reads);
  WindowPlacement p;
  for (const platform::IntegerRead& read : reads)
    if (read.Result != platform::ReadResult::Ok) return p;
  p.X = reads[0].Value;
  p.Y = reads[1].Value;
  p.Width = reads[2].Value;
  p.Height = reads[3].Value;
  p.Maximized = reads[4].Value != 0;
  p.PanelArea = DockArea(reads[5].Value);
  p.PanelSize = reads[6].Value > 0 ? reads[6].Value : 0;
  const auto windowSized = [](std::int32_t v) { return v >= 100 && v <= 100000; };
  p.Saved = windowSized(p.Width) && windowSized(p.Height);
  if (!p.Saved) return p;
  std::vector<platform::IntegerRead> failures;
  for (const char* name : kFailuresNames) failures.push_back({name});
  store.ReadIntegers(kWindowPlacementKey, failures);
  for (const platform::IntegerRead& read : failures)
    if (read.Result != platform::ReadResult::Ok) return p;
  p.FailuresSaved = true;
  p.FailuresArea = DockArea(failures[0].Value);
  p.FailuresSize = failures[1].Value > 0 ? failures[1].Value : 0;
  p.FailuresTabbed = failures[2].Value != 0;
  p.FailuresFront = failures[3].Value != 0;
  return p;
}

std::string SaveWindowPlacement(const WindowPlacement& p, platform::SettingsStore& store) {
  const std::int32_t values[] = {p.X,         p.Y,         p.Width,    p.Height,
                                 p.Maximized, p.PanelArea, p.PanelSize};
  std::vector<std::pair<std::string, std::int32_t>> named;
  for (std::size_t i = 0; i < std::size(values); ++i) named.emplace_back(kNames[i], values[i]);
  // Nothing of a list never shown, so a window without it saves as before.
  if (p.FailuresSaved) {
    const std::int32_t failures[] = {p.FailuresArea, p.FailuresSize, p.FailuresTabbed,
                                     p.FailuresFront};
    for (std::size_t i = 0; i < std::size(failures); ++i)
      named.emplace_back(kFailuresNames[i], failures[i]);
  }
  std::string error;
  if (!store.WriteIntegers(kWindowPlacementKey, named, error))
    return error.empty() ? std::string("The window's place could not be saved.") : error;
  return {};
}

}  // namespace kerrow
