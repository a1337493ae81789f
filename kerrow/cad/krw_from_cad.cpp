// The ways from a board read from CAD data into Kerrow's own: its tables'
// capacity, the board model and the .krw text.
#include "krw_from_cad.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "cad_text.h"
#include "krw_codec.h"
#include "line_primitives.h"
#include "platform/name_table.h"
#include "reader_support.h"

namespace kerrow::cad {

std::string CapacityProblem(const CadBoard& board) {
  struct Table {
    const char* Name;
    std::size_t Count;
    int Capacity;
  };
  const Table tables[] = {
      {"parts", board.Parts.size(), kPartCapacity},
      {"pins", board.PinCount(), kPinCapacity},
      {"nails", board.Nails.size(), kNailCapacity},
      {"outline points", board.Outline.size(), kOutlineCapacity},
  };
  const std::size_t proposed = board.ProposedCount();
  // Only the proposals overflow: opening without them works.
  if (proposed > 0 && board.Nails.size() > static_cast<std::size_t>(kNailCapacity) &&
      board.Nails.size() - proposed <= static_cast<std::size_t>(kNailCapacity))
    return "The board has " + std::to_string(board.Nails.size() - proposed) +
           " nails in the file and " + std::to_string(proposed) +
           " proposed probes; Kerrow's nails table holds " + std::to_string(kNailCapacity) +
           ". Open it without proposed probes (turn off Propose a Probe on Every Net), or make a "
           ".brd board of it with krwtool import for KerrowR4.";
  for (const Table& t : tables) {
    if (t.Count > static_cast<std::size_t>(t.Capacity))
      return "The board has " + std::to_string(t.Count) + " " + t.Name + "; Kerrow's " + t.Name +
             " table holds " + std::to_string(t.Capacity) +
             ". Nothing was cut: make a .brd board of it with krwtool import for KerrowR4.";
  }
  return {};
}

namespace {

// The nail a pin shows: the first nail (in nail order) on its net whose
// number a pin can carry; 0 for none.
class NailOfNet {
 public:
  explicit NailOfNet(const CadBoard& board) : board_(board), number_(board.NetTableSize(), 0) {
    for (const CadNail& nail : board.Nails) {
      if (!board.IsNet(nail.Net) || nail.Number < 1 || nail.Number > 8999) continue;
      std::int32_t& number = number_[static_cast<std::size_t>(nail.Net)];
      if (number == 0) number = nail.Number;
    }
  }
  std::int32_t operator()(std::int32_t net) const {
    return board_.IsNet(net) ? number_[static_cast<std::size_t>(net)] : 0;
  }

 private:
  const CadBoard& board_;
  std::vector<std::int32_t> number_;
};

// CAD Y grows upward, the picture's downward. Zero stays 0, not -0, so
// the .krw text never shows "-0".
double Down(double y) {
  return y == 0 ? 0.0 : -y;
}

const char* SideText(bool top) {
  return top ? "(T)" : "(B)";
}

}  // namespace

void FillBoardData(const CadBoard& board, BoardData& data, ViewState& view) {
  ResetBoardExtents(data, view);
  // Each row is cleared just before it is written, the rest after.
  kerrow::detail::ClearTable(data.Outline);
  data.Dropped = DroppedRows{};

  const std::size_t outlineCount = std::min<std::size_t>(board.Outline.size(), kOutlineCapacity);
  for (std::size_t i = 0; i < outlineCount; ++i) {
    data.Outline[i].X = static_cast<float>(board.Outline[i].X);
    data.Outline[i].Y = static_cast<float>(Down(board.Outline[i].Y));
  }
  data.OutlineCount = static_cast<std::int32_t>(outlineCount);

  const std::size_t nailCount = std::min<std::size_t>(board.Nails.size(), kNailCapacity);
  for (std::size_t i = 0; i < nailCount; ++i) {
    const CadNail& from = board.Nails[i];
    NailRecord& to = data.Nails[i];
    kerrow::detail::ClearRow(to);
    to.NetName = board.NetName(from.Net);
    to.Side = SideText(from.Top);
    to.X = static_cast<float>(from.X);
    to.Y = static_cast<float>(Down(from.Y));
    to.NailNumber = from.Number;
  }
  kerrow::detail::ClearTableFrom(data.Nails, nailCount);
  data.NailCount = static_cast<std::int32_t>(nailCount);
  data.NailsSectionFound = true;

  const NailOfNet nailOf(board);
  data.MinPinSpacing = kMinPinSpacingStart;
  std::size_t row = 0;
  std::size_t partRow = 0;
  std::vector<std::int32_t> numbers;
  for (const CadPart& part : board.Parts) {
    if (partRow >= static_cast<std::size_t>(kPartCapacity)) break;
    PartRecord& p = data.Parts[partRow++];
    kerrow::detail::ClearRow(p);
    p.Name = part.Name;
    p.Side = SideText(part.Top);
    p.MinX = p.MinY = 99999;
    p.MaxX = p.MaxY = -99999;
    PinNumbers(part, numbers);
    for (std::size_t k = 0; k < part.Pins.size() && row < kPinCapacity; ++k, ++row) {
      const CadPin& from = part.Pins[k];
      PinRecord& pin = data.Pins[row];
      kerrow::detail::ClearRow(pin);
      pin.PartName = part.Name;
      pin.Side = p.Side;
      pin.PinName = from.Name;
      pin.NetName = board.NetName(from.Net);
      pin.X = static_cast<float>(from.X);
      pin.Y = static_cast<float>(Down(from.Y));
      pin.PinNumber = numbers[k];
      pin.NailNumber = nailOf(from.Net);
      if (p.MinX > pin.X) p.MinX = pin.X;
      if (p.MaxX < pin.X) p.MaxX = pin.X;
      if (p.MinY > pin.Y) p.MinY = pin.Y;
      if (p.MaxY < pin.Y) p.MaxY = pin.Y;
      // The pins reader's rule, so that a board read here and the .krw made
      // of it draw their pins alike.
      if (row >= 2) {
        const PinRecord& previous = data.Pins[row - 1];
        if (pin.X != previous.X && pin.Y != previous.Y) {
          const float dx = std::fabs(pin.X - previous.X);
          const float dy = std::fabs(pin.Y - previous.Y);
          if (data.MinPinSpacing > dx) data.MinPinSpacing = dx;
          if (data.MinPinSpacing > dy) data.MinPinSpacing = dy;
        }
      }
    }
  }
  kerrow::detail::ClearTableFrom(data.Parts, partRow);
  kerrow::detail::ClearTableFrom(data.Pins, row);
  // The pins reader leaves the last part's name and side in the row after
  // the last pin.
  if (partRow > 0 && row < kPinCapacity) {
    data.Pins[row].PartName = data.Parts[partRow - 1].Name;
    data.Pins[row].Side = data.Parts[partRow - 1].Side;
  }
  data.PinCount = static_cast<std::int32_t>(row);
  data.PartLast = static_cast<std::int32_t>(partRow) - 1;
  data.PinsSectionFound = true;
}

namespace {

void AppendFloat(std::string& text, double value) {
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
  text.append(buffer, r.ptr);
}

void AppendInt(std::string& text, long long value) {
  char buffer[24];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  text.append(buffer, r.ptr);
}

// A name the .krw readers would take for something else.
std::string KrwNameProblem(std::string_view name, const std::string& what, bool pinLine) {
  for (const char* header : {"<<format.asc>>", "<<nails.asc>>", "<<pins.asc>>"}) {
    if (name.find(header) != std::string_view::npos)
      return what + " '" + std::string(name) + "' holds the section header " + header;
  }
  // A pins-section line holding "Part" is a part header to the reader.
  if (pinLine && name.find("Part") != std::string_view::npos)
    return what + " '" + std::string(name) + "' holds 'Part', which a .krw pin line cannot";
  return {};
}

}  // namespace

namespace {

// Writes the .krw text line by line, keeping count of the line numbers the
// scrambling uses.
class KrwLines {
 public:
  explicit KrwLines(std::string& out) : out_(out) {}

  // A line of ASCII: every byte of it stores on every line number.
  void Ascii(std::string_view line) {
    out_ += line;
    out_ += '\n';
    ++number_;
  }

  // A byte past ASCII (a name in UTF-8) cannot be stored on every line: the
  // scrambling would turn it into a line feed, a carriage return, a zero
  // byte or the end-of-file byte on some line numbers. Such a line is moved
  // down by filler lines to the first number that stores it; the viewers
  // then read the name back byte for byte, as their text rule shows it. A
  // filler holds no space, so the nails and the pins readers both pass over
  // it as a line that does not split, and it is not empty, so the nails
  // reader's line store keeps the file's line numbers.
  void Named(std::string_view line) {
    // The scrambling repeats every 127 lines, and a line whose number is 123
    // to 126 past a multiple of 127 stores every byte, so the search always
    // ends within one round.
    for (int pad = 0; pad < 127; ++pad) {
      if (Storable(line, number_ + pad)) {
        for (int i = 0; i < pad; ++i) Ascii(kFiller);
        break;
      }
    }
    Ascii(line);
  }

 private:
  static constexpr std::string_view kFiller = "*";

  static bool Storable(std::string_view line, std::int32_t number) {
    for (const char ch : line) {
      const auto c = static_cast<unsigned char>(ch);
      if (c < 0x80) continue;  // ASCII stores on every line
      const unsigned char stored = ScrambleByte(c, number);
      if (stored == 0 || stored == '\n' || stored == '\r' || stored == 26) return false;
    }
    return true;
  }

  std::string& out_;
  std::int32_t number_ = 1;
};

// A line longer than the .krw readers' buffer is told by what makes it long
// rather than by its number in the generated text.
bool TooLong(const std::string& line) {
  return line.size() + 1 > kMaxStoredLineLength;
}

std::string LongLine(const std::string& what, const std::string& line) {
  return what + " makes a line of " + std::to_string(line.size()) +
         " characters; a .krw line holds at most " + std::to_string(kMaxStoredLineLength - 1);
}

}  // namespace

bool WriteKrwText(const CadBoard& board, std::string& text, std::string& problem) {
  std::string out;
  out.reserve(board.PinCount() * 48 + board.Nails.size() * 48 + 4096);
  KrwLines lines(out);
  std::string line;
  lines.Ascii("Kerrow board made from the " + board.Format + " file");
  lines.Ascii("<<format.asc>>");
  lines.Ascii("X Y Radius");
  for (const CadPoint& p : board.Outline) {
    line.clear();
    AppendFloat(line, p.X);
    line += ' ';
    AppendFloat(line, Down(p.Y));
    line += " 0";
    lines.Ascii(line);
  }
  lines.Ascii("<<nails.asc>>");
  lines.Ascii("Nail X Y Size Wire Side Channel Net");
  for (const CadNail& nail : board.Nails) {
    const std::string& net = board.NetName(nail.Net);
    problem = KrwNameProblem(net, "the net name", false);
    if (!problem.empty()) return false;
    line.clear();
    line += '$';
    AppendInt(line, nail.Number);
    line += ' ';
    AppendFloat(line, nail.X);
    line += ' ';
    AppendFloat(line, Down(nail.Y));
    line += " 0 0 ";
    line += SideText(nail.Top);
    line += " #0 ";
    line += net;
    if (TooLong(line)) {
      problem = LongLine("the net name '" + net + "' of nail " + std::to_string(nail.Number), line);
      return false;
    }
    lines.Named(line);
  }
  // The nails reader never reads the line before the pins header.
  lines.Ascii("* end of nails");
  lines.Ascii("<<pins.asc>>");
  lines.Ascii("Pin Name X Y Layer Net Nails");
  const NailOfNet nailOf(board);
  for (const CadPart& part : board.Parts) {
    problem = KrwNameProblem(part.Name, "the part name", false);
    if (!problem.empty()) return false;
    line.clear();
    line += "Part ";
    line += part.Name;
    line += ' ';
    line += SideText(part.Top);
    if (TooLong(line)) {
      problem = LongLine("the part name '" + part.Name + "'", line);
      return false;
    }
    lines.Named(line);
    const std::vector<std::int32_t> numbers = PinNumbers(part);
    for (std::size_t k = 0; k < part.Pins.size(); ++k) {
      const CadPin& pin = part.Pins[k];
      problem = KrwNameProblem(pin.Name, "the pin name", true);
      const std::string& net = board.NetName(pin.Net);
      if (problem.empty()) problem = KrwNameProblem(net, "the net name", true);
      if (!problem.empty()) {
        problem += " (pin " + part.Name + "." + pin.Name + ")";
        return false;
      }
      line.clear();
      AppendInt(line, numbers[k]);
      line += ' ';
      line += pin.Name;
      line += ' ';
      AppendFloat(line, pin.X);
      line += ' ';
      AppendFloat(line, Down(pin.Y));
      line += " 0 ";
      line += net;
      line += ' ';
      AppendInt(line, nailOf(pin.Net));
      if (TooLong(line)) {
        problem = LongLine("pin " + part.Name + "." + pin.Name + " on net '" + net + "'", line);
        return false;
      }
      lines.Named(line);
    }
  }
  text = std::move(out);
  problem.clear();
  return true;
}

}  // namespace kerrow::cad
