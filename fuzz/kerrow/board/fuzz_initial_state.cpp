// The initial-state (.set) reader on any bytes, from memory and from a file;
// both must give the same view and messages. Whatever view it leaves must
// write and read back to the same eight lines, and MapLive_i stays in 2..6
// once a line was read.
#include <cmath>
#include <cstring>

#include "board_data.h"
#include "fuzz_support.h"
#include "initial_state.h"

namespace {

using namespace kerrow;

// A view that is not what any file or the defaults give, so keys a file
// leaves alone are seen to keep their values.
ViewState StartView() {
  ViewState v;
  v.Top_fg = false;
  v.MapLive_i = 0;
  v.Mirror_fg = true;
  v.Flip_fg = true;
  v.Rotate_i = 3;
  v.MoveOffsetX_i = 77;
  v.MoveOffsetY_i = -77;
  v.Rate_f = 2.5f;
  return v;
}

bool SameView(const ViewState& a, const ViewState& b) {
  return a.Top_fg == b.Top_fg && a.MapLive_i == b.MapLive_i && a.Mirror_fg == b.Mirror_fg &&
         a.Flip_fg == b.Flip_fg && a.Rotate_i == b.Rotate_i && a.MoveOffsetX_i == b.MoveOffsetX_i &&
         a.MoveOffsetY_i == b.MoveOffsetY_i &&
         std::memcmp(&a.Rate_f, &b.Rate_f, sizeof a.Rate_f) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::AsText(data, size);

  ViewState fromBytes = StartView();
  const InitialStateResult a = ReadInitialStateFromBytes(bytes, "board.set", fromBytes);
  FUZZ_CHECK(std::isfinite(fromBytes.Rate_f));
  // Ctrl-Z at the very start ends the file before its first piece.
  const bool anyPiece = !bytes.empty() && bytes[0] != 26;
  if (anyPiece) FUZZ_CHECK(fromBytes.MapLive_i >= 2 && fromBytes.MapLive_i <= 6);
  for (const std::string& m : a.Messages) FUZZ_CHECK(m.find("board.set") != std::string::npos);

  static const std::string path = fuzz::ScratchPath("board.set");
  fuzz::WriteFile(path, bytes);
  ViewState fromFile = StartView();
  const InitialStateResult b = ReadInitialState(path, fromFile);
  FUZZ_CHECK(b.Existed && !b.OpenFailed);
  FUZZ_CHECK(SameView(fromBytes, fromFile));
  FUZZ_CHECK(a.Messages.size() == b.Messages.size());

  // What the save command writes reads back to the same view; a map kind
  // outside 2..6 (the open map 0, for one) reads back as 2.
  const std::string written = FormatInitialState(fromBytes);
  ViewState again = StartView();
  const InitialStateResult c = ReadInitialStateFromBytes(written, "board.set", again);
  FUZZ_CHECK(c.Messages.empty());
  const std::int32_t map =
      fromBytes.MapLive_i < 2 || fromBytes.MapLive_i > 6 ? 2 : fromBytes.MapLive_i;
  FUZZ_CHECK(again.Top_fg == fromBytes.Top_fg && again.MapLive_i == map &&
             again.Mirror_fg == fromBytes.Mirror_fg && again.Flip_fg == fromBytes.Flip_fg &&
             again.Rotate_i == fromBytes.Rotate_i &&
             again.MoveOffsetX_i == fromBytes.MoveOffsetX_i &&
             again.MoveOffsetY_i == fromBytes.MoveOffsetY_i);
  // The zoom keeps six significant digits: one more round changes nothing.
  FUZZ_CHECK(std::fabs(again.Rate_f - fromBytes.Rate_f) <= 1e-5f * std::fabs(fromBytes.Rate_f));
  ViewState third = StartView();
  ReadInitialStateFromBytes(FormatInitialState(again), "board.set", third);
  FUZZ_CHECK(FormatInitialState(third) == FormatInitialState(again));
  return 0;
}
