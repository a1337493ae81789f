// IPC-D-356 and IPC-D-356A: 80-column records. "C" comments, "P" parameters
// (units, net name aliases), 317 drilled pads and vias, 327 surface pads,
// 389 the board outline, 999 the end.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "cad_import.h"
#include "cad_text.h"
#include "platform/name_table.h"

namespace kerrow::cad {
namespace {

using detail::EqualsNoCase;
using detail::Trim;

struct Record {
  int Line = 0;
  bool Drilled = false;  // 317
  std::string_view Net;  // views into the file; aliases resolved later
  std::string_view Ref;
  std::string_view Pin;
  int Access = 0;
  long long X = 0, Y = 0;  // file units
};

// Columns are 1-based in the standard; the field at columns a..b.
std::string_view Columns(std::string_view line, std::size_t a, std::size_t b) {
  if (line.size() < a) return {};
  return Trim(line.substr(a - 1, b - a + 1));
}

// A coordinate written after its letter: "X+035309", "X-0001000", "X 010000",
// "X  10000" or "X035309". pos is just after the letter; on success it is
// just after the digits. tooLong tells a number of more digits than any
// board needs from a field with no number.
bool SignedField(std::string_view line, std::size_t& pos, long long& value, bool& tooLong) {
  while (pos < line.size() && line[pos] == ' ') ++pos;
  bool negative = false;
  if (pos < line.size() && (line[pos] == '+' || line[pos] == '-')) {
    negative = line[pos] == '-';
    ++pos;
  }
  while (pos < line.size() && line[pos] == ' ') ++pos;
  long long v = 0;
  int digits = 0;
  while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9') {
    if (digits < 12) v = v * 10 + (line[pos] - '0');
    ++digits;
    ++pos;
  }
  tooLong = digits > 12;
  if (digits == 0 || digits > 12) return false;
  value = negative ? -v : v;
  return true;
}

// Reads "X… Y…" at pos (spaces before either letter allowed).
bool XyPair(std::string_view line, std::size_t& pos, long long& x, long long& y, bool& tooLong) {
  while (pos < line.size() && line[pos] == ' ') ++pos;
  if (pos >= line.size() || line[pos] != 'X') return false;
  ++pos;
  if (!SignedField(line, pos, x, tooLong)) return false;
  while (pos < line.size() && line[pos] == ' ') ++pos;
  if (pos >= line.size() || line[pos] != 'Y') return false;
  ++pos;
  return SignedField(line, pos, y, tooLong);
}

class Ipc356Reader {
 public:
  Ipc356Reader(CadBoard& board, CadError& error) : board_(board), error_(error) {}
  bool Read(std::string_view bytes);

 private:
  bool Fail(int line, std::string what) {
    error_ = {line, std::move(what)};
    return false;
  }
  bool Parameter(int line, std::string_view text);
  bool PadRecord(int line, std::string_view text);
  bool OutlineRecord(int line, std::string_view text);
  bool Millimetres(int line, long long raw, double& mm) const;
  bool Build();

  CadBoard& board_;
  CadError& error_;
  detail::WarningTally warn_;
  double unit_ = 0.00254;  // 0.0001 inch, unless a UNITS record says otherwise
  // "NNAMExxx" to its full name, and the bare suffix "xxx" to "NNAMExxx".
  // Allegro's records name the net by the suffix ("m0000"), EAGLE's by
  // the whole key, beside real nets that may be named like a suffix ("1").
  std::unordered_map<std::string, std::string> alias_;
  std::unordered_map<std::string, std::string> bare_;
  std::vector<Record> records_;
  std::vector<std::pair<int, std::pair<long long, long long>>> outline_;
  long long outlineX_ = 0, outlineY_ = 0;
};

bool Ipc356Reader::Parameter(int line, std::string_view text) {
  std::vector<std::string_view> w;
  std::size_t i = 1;
  while (i < text.size()) {
    while (i < text.size() && detail::IsSpace(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !detail::IsSpace(text[i])) ++i;
    if (i > start) w.push_back(text.substr(start, i - start));
  }
  if (w.empty()) return true;
  // Net name aliases: "NNAMExxx FULL NAME" makes xxx and NNAMExxx stand for
  // the full name (names longer than the record's 14 columns).
  if (w[0].size() > 5 && EqualsNoCase(w[0].substr(0, 5), "NNAME")) {
    const std::size_t at = text.find(w[0]) + w[0].size();
    const std::string full = NameField(Trim(text.substr(at)));
    if (full.empty()) {
      warn_.Add("alias", line, std::string(w[0]) + " gives no name");
      return true;
    }
    alias_[std::string(w[0])] = full;
    bare_[std::string(w[0].substr(5))] = std::string(w[0]);
    return true;
  }
  if (text[0] != 'P' || !EqualsNoCase(w[0], "UNITS")) return true;
  if (w.size() >= 2 && EqualsNoCase(w[1], "CUST")) {
    if (w.size() < 3 || w[2] == "0" || w[2] == "2") {
      unit_ = 0.00254;  // 0.0001 inch
    } else if (w[2] == "1") {
      unit_ = 0.001;  // 0.001 mm
    } else {
      return Fail(line, "unknown units 'CUST " + std::string(w[2]) + "' (known: CUST 0, 1, 2)");
    }
    return true;
  }
  return Fail(line, "unknown units '" + std::string(w.size() >= 2 ? w[1] : "") +
                        "' (known: CUST 0, CUST 1, CUST 2)");
}

bool Ipc356Reader::PadRecord(int line, std::string_view text) {
  if (text.size() < 32) return Fail(line, "the record is cut short before its access code");
  Record r;
  r.Line = line;
  r.Drilled = text[1] == '1';
  r.Net = Columns(text, 4, 17);
  r.Ref = Columns(text, 21, 26);
  r.Pin = Columns(text, 28, 31);
  // The access code "Ann" comes after the pin, behind drill and mid-point
  // fields that exporters fill differently.
  std::size_t pos = 31;
  for (; pos + 2 < text.size(); ++pos) {
    if (text[pos] == 'A' && text[pos + 1] >= '0' && text[pos + 1] <= '9' && text[pos + 2] >= '0' &&
        text[pos + 2] <= '9')
      break;
  }
  if (pos + 2 >= text.size()) return Fail(line, "the record has no access code (A00, A01, ...)");
  r.Access = (text[pos + 1] - '0') * 10 + (text[pos + 2] - '0');
  pos += 3;
  bool tooLong = false;
  if (!XyPair(text, pos, r.X, r.Y, tooLong))
    return Fail(line, tooLong ? "a coordinate of the record is out of range (more than 12 digits)"
                              : "the record has no X and Y after its access code");
  if (r.Ref.empty()) {
    warn_.Add("no ref", line, "a record without a reference is left out");
    return true;
  }
  records_.push_back(std::move(r));
  return true;
}

// Outline points are words of "X…Y…", and a word may give only the
// coordinate that changes ("X0Y0 X22500 Y15000 X0" is a rectangle's
// corners): the other keeps its value from the point before.
bool Ipc356Reader::OutlineRecord(int line, std::string_view text) {
  std::size_t pos = std::min<std::size_t>(text.size(), 17);
  while (pos < text.size()) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos >= text.size()) break;
    bool any = false;
    while (pos < text.size() && (text[pos] == 'X' || text[pos] == 'Y')) {
      const bool isX = text[pos] == 'X';
      ++pos;
      long long v = 0;
      bool tooLong = false;
      if (!SignedField(text, pos, v, tooLong))
        return Fail(line, tooLong ? "an outline coordinate is out of range (more than 12 digits)"
                                  : "an outline coordinate has no number");
      (isX ? outlineX_ : outlineY_) = v;
      any = true;
    }
    if (any) {
      outline_.push_back({line, {outlineX_, outlineY_}});
    } else {
      // Words that are no coordinates (a name, a layer) are passed over.
      while (pos < text.size() && text[pos] != ' ') ++pos;
    }
  }
  return true;
}

bool Ipc356Reader::Millimetres(int line, long long raw, double& mm) const {
  mm = static_cast<double>(raw) * unit_;
  if (std::fabs(mm) <= detail::kMaxCoordinateMm) return true;
  error_ = {line, "the coordinate " + std::to_string(raw) +
                      " is out of range (a board is at most 10 m across)"};
  return false;
}

bool Ipc356Reader::Build() {
  if (records_.size() > kMaxCadPins)
    return Fail(0, "the file holds " + std::to_string(records_.size()) +
                       " pad records; the viewers hold at most " + std::to_string(kMaxCadPins) +
                       " pins");
  std::unordered_map<std::string_view, std::string> alias;
  for (const auto& [key, full] : alias_) alias.emplace(key, full);
  // A bare suffix stands for its alias only in a file whose records never
  // name the alias's key itself: there the suffix is a net's own name.
  if (!bare_.empty()) {
    std::unordered_map<std::string_view, char> keyNamed;
    for (const Record& r : records_)
      if (alias_.count(std::string(r.Net))) keyNamed[r.Net] = 1;
    for (const auto& [suffix, key] : bare_)
      if (!keyNamed.count(key) && !alias.count(suffix)) alias.emplace(suffix, alias_[key]);
  }
  // A net field as the record writes it, resolved once: many records share
  // it, and the board's net id is all a pin keeps.
  NameTable<false> fields;
  std::vector<std::int32_t> netOfField;
  auto netOf = [&](std::string_view field) {
    const auto at = static_cast<std::size_t>(fields.Add(field));
    if (at == netOfField.size()) {
      std::int32_t id = kNoNetId;
      if (!field.empty() && field != kNoNet) {
        const auto it = alias.find(field);
        id = board_.NetId(it != alias.end() ? it->second : NameField(field));
      }
      netOfField.push_back(id);
    }
    return netOfField[at];
  };
  NameTable<false> partNames;  // ids are indexes into the parts
  partNames.Reserve(records_.size() / 2 + 16);
  struct SideVote {
    bool AnySurface = false;
    bool AllBottom = true;
  };
  std::vector<SideVote> votes;
  std::vector<CadPoint> viaPoints;
  // A part's records mostly follow one another: the last part is tried
  // before the table.
  std::string_view lastRef;
  std::size_t lastPart = 0;
  for (const Record& r : records_) {
    CadPin pin;
    pin.Net = netOf(r.Net);
    if (!Millimetres(r.Line, r.X, pin.X) || !Millimetres(r.Line, r.Y, pin.Y)) return false;
    pin.ThroughHole = r.Drilled;
    const bool via = EqualsNoCase(r.Ref, "VIA");
    const bool top = r.Access == 1;
    if (pin.Net != kNoNetId) {
      const int tier = !via && IsTestPointName(r.Ref) ? 0 : r.Drilled ? 1 : 2;
      board_.Candidates.push_back({pin.Net, pin.X, pin.Y, top, tier});
    }
    if (via) {
      viaPoints.push_back({pin.X, pin.Y});
      continue;
    }
    if (lastRef.empty() || r.Ref != lastRef) {
      lastPart = static_cast<std::size_t>(partNames.Add(r.Ref));
      lastRef = r.Ref;
    }
    const std::size_t at = lastPart;
    if (at == board_.Parts.size()) {
      board_.Parts.emplace_back();
      board_.Parts.back().Name = NameField(r.Ref);
      board_.Parts.back().X = pin.X;
      board_.Parts.back().Y = pin.Y;
      votes.emplace_back();
    }
    CadPart& part = board_.Parts[at];
    SideVote& vote = votes[at];
    if (!r.Drilled) {
      vote.AnySurface = true;
      if (top) vote.AllBottom = false;
    }
    pin.Name = r.Pin.empty() ? std::to_string(part.Pins.size() + 1) : NameField(r.Pin);
    part.Pins.push_back(std::move(pin));
  }
  // A part is on the bottom when it has surface pads and none reached from
  // the top; drilled-only parts count as top.
  for (std::size_t i = 0; i < board_.Parts.size(); ++i)
    board_.Parts[i].Top = !(votes[i].AnySurface && votes[i].AllBottom);

  for (const auto& [line, xy] : outline_) {
    CadPoint p;
    if (!Millimetres(line, xy.first, p.X) || !Millimetres(line, xy.second, p.Y)) return false;
    if (!board_.Outline.empty() && board_.Outline.back().X == p.X && board_.Outline.back().Y == p.Y)
      continue;
    board_.Outline.push_back(p);
  }
  if (board_.Outline.size() > 1) {
    const CadPoint first = board_.Outline.front();
    const CadPoint last = board_.Outline.back();
    if (first.X != last.X || first.Y != last.Y) board_.Outline.push_back(first);
  } else {
    board_.Outline = RectangleAround(board_, viaPoints);
  }
  warn_.MoveInto(board_.Warnings);
  return true;
}

bool Ipc356Reader::Read(std::string_view bytes) {
  detail::LineCursor lines(bytes);
  std::string_view line;
  bool ended = false;
  bool inOutline = false;
  bool anyRecord = false;
  while (!ended && lines.Next(line, error_)) {
    const int n = lines.Number();
    if (Trim(line).empty()) continue;
    const char c = line[0];
    if (c == 'C' || c == 'P') {
      anyRecord = true;
      inOutline = false;
      if (!Parameter(n, line)) return false;
      continue;
    }
    const std::string_view code = line.substr(0, std::min<std::size_t>(3, line.size()));
    const bool numbered =
        code.size() == 3 && std::all_of(code.begin(), code.end(), [](char d) { return d >= '0' && d <= '9'; });
    if (!numbered) return Fail(n, "'" + std::string(code) + "' begins no IPC-D-356 record");
    anyRecord = true;
    if (code == "999") {
      ended = true;
    } else if (code == "317" || code == "327") {
      inOutline = false;
      if (!PadRecord(n, line)) return false;
    } else if (code == "389") {
      inOutline = true;
      if (!OutlineRecord(n, line)) return false;
    } else if (code == "078" && inOutline) {
      if (!OutlineRecord(n, line)) return false;
    } else {
      // Non-plated holes (367), conductors, adjacency and the like: no pins.
      inOutline = false;
    }
  }
  if (lines.Failed()) return false;
  if (!anyRecord) return Fail(0, "the file holds no IPC-D-356 record");
  if (!ended)
    return Fail(lines.Number(), "the file ends without its 999 end record: it is cut short");
  return Build();
}

}  // namespace

bool ReadIpc356(std::string_view bytes, CadBoard& board, CadError& error) {
  return detail::ReadIntoFresh<Ipc356Reader>(bytes, "IPC-D-356", board, error);
}

}  // namespace kerrow::cad
