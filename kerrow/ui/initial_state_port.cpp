// Thin adapter until the board layer's initial-state reader and writer land:
// the rules of Part 1.6, step 7, and of SavetobeInitialStateItemClick.
#include "initial_state_port.h"

#include <cstdio>
#include <filesystem>

#include "field_conversions.h"
#include "platform/conversions.h"
#include "platform/safe_save.h"

namespace kerrow::ui {

namespace {

bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string Trim(const std::string& text) {
  std::size_t b = 0, e = text.size();
  while (b < e && IsTrimmed(text[b])) ++b;
  while (e > b && IsTrimmed(text[e - 1])) --e;
  return text.substr(b, e - b);
}

std::string AfterEquals(const std::string& line) {
  const std::size_t eq = line.find('=');
  return eq == std::string::npos ? line : line.substr(eq + 1);
}

}  // namespace

std::string InitialStatePathFor(const std::string& boardPath) {
  const std::size_t slash = boardPath.find_last_of('/');
  const std::size_t dot = boardPath.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return boardPath + ".set";
  return boardPath.substr(0, dot) + ".set";
}

std::string ReadInitialStateFor(const std::string& boardPath, ViewState& view) {
  const std::string path = InitialStatePathFor(boardPath);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    {
      view.Top_fg = true;
      view.MapLive_i = 2;
      view.Mirror_fg = false;
      view.Flip_fg = false;
      view.Rotate_i = 0;
      view.MoveOffsetX_i = 0;
      view.MoveOffsetY_i = 0;
      view.Rate_f = 1.0f;
    }
    return {};
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return {};  // exists but cannot be opened: the view stays
  std::string message;
  char buffer[300];
  while (std::fgets(buffer, 299, file)) {
    std::string line(buffer);
    const std::size_t lf = line.find('\n');
    if (lf != std::string::npos) line = Trim(line.substr(0, lf));
    auto has = [&line](const char* key) { return line.find(key) != std::string::npos; };
    if (has("Top_fg=1")) view.Top_fg = true;
    if (has("Top_fg=0")) view.Top_fg = false;
    if (has("MapLive_i")) view.MapLive_i = ConvertInteger(AfterEquals(line), 2);
    if (view.MapLive_i < 2 || view.MapLive_i > 6) view.MapLive_i = 2;
    if (has("Mirror_fg=1")) view.Mirror_fg = true;
    if (has("Mirror_fg=0")) view.Mirror_fg = false;
    if (has("Flip_fg=1")) view.Flip_fg = true;
    if (has("Flip_fg=0")) view.Flip_fg = false;
    if (has("Rotate_i")) view.Rotate_i = ConvertInteger(AfterEquals(line), 0);
    if (has("MoveOffsetX_i")) view.MoveOffsetX_i = ConvertInteger(AfterEquals(line), 0);
    if (has("MoveOffsetY_i")) view.MoveOffsetY_i = ConvertInteger(AfterEquals(line), 0);
    if (has("Rate_f")) {
      std::string error;
      const std::optional<double> rate = platform::StrToFloat(Trim(AfterEquals(line)), &error);
      if (rate)
        view.Rate_f = static_cast<float>(*rate);
      else if (message.empty())
        message = "The zoom in " + path + " could not be read: " + error +
                  ". The board is shown at its previous zoom.";
    }
  }
  std::fclose(file);
  return message;
}

bool WriteInitialStateFor(const std::string& boardPath, const ViewState& view) {
  char text[400];
  std::snprintf(text, sizeof text,
                "Top_fg=%d\nMapLive_i=%d\nMirror_fg=%d\nFlip_fg=%d\nRotate_i=%d\n"
                "MoveOffsetX_i=%d\nMoveOffsetY_i=%d\nRate_f=%g\n",
                view.Top_fg ? 1 : 0, view.MapLive_i, view.Mirror_fg ? 1 : 0, view.Flip_fg ? 1 : 0,
                view.Rotate_i, view.MoveOffsetX_i, view.MoveOffsetY_i,
                static_cast<double>(view.Rate_f));
  return platform::SaveFileAtomically(InitialStatePathFor(boardPath), text).Ok;
}

}  // namespace kerrow::ui
