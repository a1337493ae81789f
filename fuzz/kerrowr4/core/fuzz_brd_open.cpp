// KerrowR4's open command on a .brd file and its .con file made by the
// fuzzer, through the viewer core as the window calls it (File > Open with
// the chosen path): the loader, the check, the .con file read or created,
// the view reset and the drawing; then key and mouse commands. A file whose
// check fails is opened once as it is (it must be refused with its memo
// line) and once more with the check number the loader expects (it must
// then be accepted), so the fuzzer reaches the sections behind the check.
//
// Input: BRD "\n#CON#\n" CON "\n#CON#\n" COMMANDS. Without a CON piece the
// .con file does not exist (the open creates it). The first byte of
// COMMANDS picks the canvas (bit 0: QImageCanvas with its fast paths, else
// a canvas that only has a size), the next two its width and height (in
// pixels for the image canvas, in 4 pixels for the other); the
// rest are commands: h Home, + -, R turn, space side, < > ^ v pan, U L
// labels, A pan mode, c click (two bytes follow: x, y), k double click,
// w rubber band (four bytes follow), D clear all, z Set Default Size (one
// byte follows), x close and open again.
#include <string>

#include "brd_loader.h"
#include "brd_viewer_core.h"
#include "fuzz_gui.h"
#include "fuzz_r4.h"
#include "fuzz_support.h"

namespace {

using namespace kerrowr4;

void CheckLoaded(const ViewerCore& core) {
  FUZZ_CHECK(core.Loaded());
  const BrdViewState& v = core.View();
  FUZZ_CHECK(v.DefaultSize >= 2 && v.DefaultSize <= 100);
  // "OK.", then one line per section the file ends early in.
  const auto& memo = core.MemoLines();
  FUZZ_CHECK(memo.size() >= 2);
  std::size_t ok = memo.size() - 1;
  while (ok > 0 && memo[ok].rfind("File ends early in section ", 0) == 0) --ok;
  FUZZ_CHECK(memo[ok] == "OK.");
  const BrdBoard& b = core.Board();
  FUZZ_CHECK(b.NetNames.size() >= 1 && b.NetNames[0].empty());
}

void RunCommands(ViewerCore& core, std::string_view commands) {
  std::size_t i = 0;
  auto next = [&]() -> int {
    return i < commands.size() ? static_cast<unsigned char>(commands[i++]) : 0;
  };
  int count = 0;
  while (i < commands.size() && count++ < 32) {
    const char c = static_cast<char>(next());
    switch (c) {
      case 'h':
        core.KeyDown(vk::Home);
        break;
      case '+':
        core.KeyDown(vk::Plus);
        break;
      case '-':
        core.KeyDown(vk::Minus);
        break;
      case 'R':
        core.KeyDown(vk::R);
        break;
      case ' ':
        core.KeyDown(vk::Space);
        break;
      case '<':
        core.KeyDown(vk::Left);
        break;
      case '>':
        core.KeyDown(vk::Right);
        break;
      case '^':
        core.KeyDown(vk::Up);
        break;
      case 'v':
        core.KeyDown(vk::Down);
        break;
      case 'U':
        core.KeyDown(vk::U);
        break;
      case 'L':
        core.KeyDown(vk::L);
        break;
      case 'A':
        core.KeyDown(vk::A);
        break;
      case 'D':
        core.KeyDown(vk::Delete);
        break;
      case 'c': {
        const int x = next() * 4, y = next() * 4;
        core.MouseMove(x, y);
        core.MouseDown(MouseButton::Left, x, y);
        core.Click();
        break;
      }
      case 'k':
        core.DoubleClick();
        break;
      case 'q':
        core.MouseDown(MouseButton::Right, 0, 0);
        break;
      case 'w': {
        core.KeyDown(vk::W);
        const int x1 = next() * 4, y1 = next() * 4, x2 = next() * 4, y2 = next() * 4;
        core.MouseMove(x1, y1);
        core.MouseDown(MouseButton::Left, x1, y1);
        core.StartDrag();
        core.DragOver((x1 + x2) / 2, (y1 + y2) / 2);
        core.EndDrag(x2, y2);
        break;
      }
      case 'z': {
        std::string text = std::to_string(next() - 20);
        core.SetDefaultSize(text);
        break;
      }
      case 'x': {
        const std::string path = core.BoardPath();
        core.Close();
        core.Open(path);
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> pieces =
      fuzz::SplitInput(fuzz::AsText(data, size), "\n#CON#\n", 3);
  const std::string_view brd = pieces[0];
  const std::string_view commands = pieces.size() >= 3 ? pieces[2] : std::string_view();

  static const std::string path = fuzz::ScratchPath("board.brd");
  static const std::string conPath = ConFilePath(path);
  fuzz::WriteFile(path, brd);
  if (pieces.size() >= 2) {
    fuzz::WriteFile(conPath, pieces[1]);
  } else {
    fuzz::RemoveFile(conPath);
  }

  const std::unique_ptr<canvas::Canvas> canvas = fuzz::ChosenCanvas(commands);

  ViewerCore core;
  core.SetCanvas(canvas.get());
  const BrdParseResult parsed = ParseBrd(brd);
  core.Open(path);
  FUZZ_CHECK(core.Loaded() == parsed.Accepted);
  if (!parsed.Accepted) {
    FUZZ_CHECK(core.MemoLines().size() == 2);
    FUZZ_CHECK(core.MemoLines().back().find(" is not a Kerrow Brd File.") != std::string::npos);
    core.Close();
    fuzz::WriteFile(path, fuzz::WithValidCheck(brd, parsed));
    core.Open(path);
    // A file without any section keyword stays refused, whatever its check.
    FUZZ_CHECK(core.Loaded() == parsed.HasSection);
  }
  if (core.Loaded()) {
    CheckLoaded(core);
    if (commands.size() > 3) RunCommands(core, commands.substr(3));
  }
  core.SetCanvas(nullptr);
  return 0;
}
