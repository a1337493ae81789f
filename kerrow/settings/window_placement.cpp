#include "window_placement.h"

#include <iterator>
#include <utility>
#include <vector>

namespace kerrow {

namespace {

constexpr const char* kNames[] = {"Left",      "Top",        "Width",     "Height",
                                  "Maximized", "Panel Area", "Panel Size"};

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
  const std::int32_t area = reads[5].Value;
  p.PanelArea = area == 1 || area == 8 ? area : 2;
  p.PanelSize = reads[6].Value > 0 ? reads[6].Value : 0;
  const auto windowSized = [](std::int32_t v) { return v >= 100 && v <= 100000; };
  p.Saved = windowSized(p.Width) && windowSized(p.Height);
  return p;
}

std::string SaveWindowPlacement(const WindowPlacement& p, platform::SettingsStore& store) {
  const std::int32_t values[] = {p.X,         p.Y,         p.Width,    p.Height,
                                 p.Maximized, p.PanelArea, p.PanelSize};
  std::vector<std::pair<std::string, std::int32_t>> named;
  for (std::size_t i = 0; i < std::size(values); ++i) named.emplace_back(kNames[i], values[i]);
  std::string error;
  if (!store.WriteIntegers(kWindowPlacementKey, named, error))
    return error.empty() ? std::string("The window's place could not be saved.") : error;
  return {};
}

}  // namespace kerrow
