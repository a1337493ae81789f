// GenCAD 1.4: sections $NAME ... $ENDNAME of keyword records. Shapes give
// pin offsets, components place shapes, signals join component pins, the
// test-pin section holds the nails and $BOARD the outline.
#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>

#include "cad_import.h"
#include "cad_text.h"
#include "platform/name_table.h"
#include "platform/portable.h"

namespace kerrow::cad {
namespace {

using detail::EqualsNoCase;
using detail::IsKeyword;
using detail::ParseNumber;

constexpr double kPi = 3.14159265358979323846;
// GenCAD marks a test pin or nail that has no place yet with this position.
constexpr double kUnallocated = -32767;

// Splits a record into words; a quoted name ("R 12") is one word without
// its quotes. Returns which of the first 64 words were quoted (bit i for
// word i; set for every word past 64): only those can hold blanks.
// The line comes from LineCursor, so the only bytes below 0x20 in it are
// the blanks tab, form feed and 0x1A: a blank is any byte up to the space,
// one comparison instead of four.
std::uint64_t SplitWords(std::string_view line, std::vector<std::string_view>& words) {
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  words.clear();
  std::uint64_t quoted = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && blank(line[i])) ++i;
    if (i >= line.size()) break;
    if (line[i] == '"') {
      const std::size_t close = line.find('"', i + 1);
      const std::size_t end = close == std::string_view::npos ? line.size() : close;
      quoted |= words.size() < 64 ? std::uint64_t{1} << words.size() : 0;
      words.emplace_back(line.data() + i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    const std::size_t start = i;
    while (i < line.size() && !blank(line[i])) ++i;
    // Built in place: a string_view made first and copied stalls on
    // store forwarding, which made this the costliest line of the reader.
    words.emplace_back(line.data() + start, i - start);
  }
  if (words.size() > 64) quoted = ~std::uint64_t{0};
  return quoted;
}

struct ShapePin {
  std::string Name;
  std::string Pad;       // the pad or padstack the pin names
  bool Drilled = false;  // that pad or padstack has a drill
  double X = 0, Y = 0;   // offset, millimetres
};

struct Shape {
  std::vector<ShapePin> Pins;
  // Pin name to index (the first pin of a name), made once for shapes with
  // many pins (a BGA): a short shape is searched in order.
  NameTable<false> Index;
  std::vector<int> PinOfName;
  bool Indexed = false;

  int Find(std::string_view name) {
    // Most shapes name their pins 1..n in order: pin k is then the k-th,
    // found without comparing names.
    if (numbered_ < 0) numbered_ = NumberedInOrder() ? 1 : 0;
    if (numbered_ == 1) {
      std::int32_t k = 0;
      if (!PinNumber(name, k) || k < 1 || static_cast<std::size_t>(k) > Pins.size()) return -1;
      return k - 1;
    }
    constexpr std::size_t kSearchedInOrder = 16;
    if (Pins.size() <= kSearchedInOrder) {
      for (std::size_t i = 0; i < Pins.size(); ++i)
        if (Pins[i].Name == name) return static_cast<int>(i);
      return -1;
    }
    if (!Indexed) {
      Index.Reserve(Pins.size());
      for (std::size_t i = 0; i < Pins.size(); ++i)
        if (Index.Add(Pins[i].Name) == static_cast<int>(PinOfName.size()))
          PinOfName.push_back(static_cast<int>(i));
      Indexed = true;
    }
    const int id = Index.Find(name);
    return id < 0 ? -1 : PinOfName[static_cast<std::size_t>(id)];
  }

 private:
  // A name that is a whole number written without leading zeros, so that
  // no two names read as the same number.
  static bool PinNumber(std::string_view name, std::int32_t& k) {
    return !(name.size() > 1 && name[0] == '0') && detail::ParseWhole(name, k);
  }
  bool NumberedInOrder() const {
    for (std::size_t i = 0; i < Pins.size(); ++i) {
      std::int32_t k = 0;
      if (!PinNumber(Pins[i].Name, k) || static_cast<std::size_t>(k) != i + 1) return false;
    }
    return true;
  }
  int numbered_ = -1;  // unknown until the first look-up
};

// Names as Keep gives them: views, so a component costs no allocation.
struct Component {
  std::string_view Name;
  int Line = 0;
  double X = 0, Y = 0;  // millimetres
  bool Top = true;
  double Rotation = 0;
  std::string_view ShapeName;
  bool MirrorX = false, MirrorY = false;
  int ShapeLine = 0;
};

struct PendingNail {
  int Line = 0;
  bool NailLoc = false;
  std::vector<std::string_view> Words;  // as Keep gives them
};

struct RouteVia {
  std::int32_t Net = kNoNetId;
  double X = 0, Y = 0;
};

// A NODE record: names as views into the file (or into the reader's own
// store when blanks had to become '_'), the signal by its index.
struct Node {
  std::string_view Ref, Pin;
  int Net = 0;
  int Line = 0;
};

// A component pin found by name: the part's index and the pin's within it.
struct PinRef {
  int Part = -1;
  int Pin = -1;
  bool Found() const { return Part >= 0; }
};

class GenCadReader {
 public:
  GenCadReader(CadBoard& board, CadError& error) : board_(board), error_(error) {}

  bool Read(std::string_view bytes);

 private:
  bool Fail(int line, std::string what) {
    error_ = {line, std::move(what)};
    return false;
  }
  // A coordinate in millimetres; false (error set) for a field that is no
  // number or lies out of range.
  bool Coordinate(int line, const std::vector<std::string_view>& w, std::size_t i,
                  const char* record, double& mm) {
    double value = 0;
    if (i >= w.size())
      return Fail(line, std::string(record) + " has too few fields: a coordinate is missing");
    if (!ParseNumber(w[i], value))
      return Fail(line, std::string(record) + ": '" + std::string(w[i]) + "' is not a number");
    mm = value * unit_;
    // No exemption for the unallocated -32767 here: it means "no place"
    // only in a test pin's record, read apart, and in a fine unit it lies
    // kilometres away.
    if (!(std::fabs(mm) <= detail::kMaxCoordinateMm))
      return Fail(line, std::string(record) + ": " + std::string(w[i]) +
                            " is out of range (a board is at most 10 m across)");
    return true;
  }
  bool Header(int line, const std::vector<std::string_view>& w);
  bool BoardRecord(int line, const std::vector<std::string_view>& w);
  bool ShapeRecord(int line, const std::vector<std::string_view>& w);
  bool ComponentRecord(int line, const std::vector<std::string_view>& w);
  bool SignalRecord(int line, const std::vector<std::string_view>& w);
  bool RouteRecord(int line, const std::vector<std::string_view>& w);
  void DrillRecord(int line, const std::vector<std::string_view>& w, bool padstacks);
  void TestPinRecord(int line, const std::vector<std::string_view>& w);
  bool Build();
  void AddOutline(const std::vector<CadPoint>& points);
  void BuildNails();
  // Word i of the record as a name kept for the reader's life: blanks
  // become '_' (in a copy the reader keeps), other names stay views into
  // the file. Only a quoted word can hold a blank.
  std::string_view Keep(const std::vector<std::string_view>& w, std::size_t i) {
    if (i < 64 && !(quoted_ >> i & 1)) return w[i];
    return KeepQuoted(w[i]);
  }
  // Out of line: Keep is on the path of every NODE record, and this rarely runs.
  KERROW_NOINLINE std::string_view KeepQuoted(std::string_view word) {
    for (char c : word) {
      if (detail::IsSpace(c)) {
        kept_.push_back(NameField(word));
        return kept_.back();
      }
    }
    return word;
  }
  PinRef FindPin(std::string_view ref, std::string_view pin);

  CadBoard& board_;
  CadError& error_;
  detail::WarningTally warn_;

  double unit_ = 0;  // millimetres per file unit; 0 until UNITS is read
  bool outlineDone_ = false;
  std::vector<CadPoint> outline_;
  NameTable<false> shapeNames_;  // ids are indexes into shapes_
  std::vector<Shape> shapes_;
  Shape* shape_ = nullptr;
  std::vector<Component> components_;
  bool haveSignal_ = false;
  std::vector<std::int32_t> signalNet_;  // per signal, its net id
  std::vector<int> firstNode_;  // per signal, its first NODE (-1 for none)
  std::vector<Node> nodes_;
  std::deque<std::string> kept_;
  std::uint64_t quoted_ = 0;  // of the record being read, as SplitWords tells
  // Filled by Build: components by name (a name's first component) and
  // their shapes.
  NameTable<false> componentNames_;
  std::vector<int> componentOfName_;
  std::vector<Shape*> componentShape_;
  bool inRoute_ = false;  // a ROUTE record with a name was read
  std::int32_t routeNet_ = kNoNetId;
  std::vector<RouteVia> vias_;
  std::vector<PendingNail> nails_;
  bool sawComponents_ = false;
  bool sawSignals_ = false;
  // The drill of each pad and padstack by name (a padstack wins over a pad
  // of the same name): a pin on a drilled one is a through-hole pin.
  std::map<std::string, double, std::less<>> padDrill_, padstackDrill_;
};

bool GenCadReader::Header(int line, const std::vector<std::string_view>& w) {
  if (!IsKeyword(w[0], "UNITS")) return true;
  if (w.size() < 2) return Fail(line, "UNITS names no unit");
  const std::string_view u = w[1];
  if (IsKeyword(u, "INCH")) {
    unit_ = 25.4;
  } else if (IsKeyword(u, "THOU") || IsKeyword(u, "MIL")) {
    unit_ = 0.0254;
  } else if (IsKeyword(u, "MM")) {
    unit_ = 1;
  } else if (IsKeyword(u, "MM100")) {
    unit_ = 0.01;
  } else if (IsKeyword(u, "USER") || IsKeyword(u, "USERM") || IsKeyword(u, "USERMM")) {
    double n = 0;
    if (w.size() < 3 || !ParseNumber(w[2], n) || n <= 0 || n > 1e9)
      return Fail(line, "UNITS " + std::string(u) + " needs a count of units greater than 0");
    // USER n: n per inch; USERM n: n per centimetre; USERMM n: n per millimetre.
    unit_ = IsKeyword(u, "USER") ? 25.4 / n : IsKeyword(u, "USERM") ? 10 / n : 1 / n;
  } else {
    return Fail(line, "unknown units '" + std::string(u) +
                          "' (known: INCH, THOU, MIL, MM, MM100, USER n, USERM n, USERMM n)");
  }
  return true;
}

void GenCadReader::AddOutline(const std::vector<CadPoint>& points) {
  auto same = [](const CadPoint& a, const CadPoint& b) {
    return std::fabs(a.X - b.X) < 1e-9 && std::fabs(a.Y - b.Y) < 1e-9;
  };
  for (const CadPoint& p : points) {
    if (!outline_.empty() && same(outline_.back(), p)) continue;
    outline_.push_back(p);
  }
}

// Arcs run counter-clockwise from start to end about the centre, as chords
// of at most 10 degrees; a start equal to the end is a full circle.
std::vector<CadPoint> ArcPoints(CadPoint start, CadPoint end, CadPoint centre) {
  const double r = std::hypot(start.X - centre.X, start.Y - centre.Y);
  const double a0 = std::atan2(start.Y - centre.Y, start.X - centre.X);
  const double a1 = std::atan2(end.Y - centre.Y, end.X - centre.X);
  double sweep = a1 - a0;
  while (sweep <= 1e-12) sweep += 2 * kPi;
  const int steps = std::max(1, static_cast<int>(std::ceil(sweep / (10 * kPi / 180) - 1e-9)));
  std::vector<CadPoint> points{start};
  for (int i = 1; i < steps; ++i) {
    const double a = a0 + sweep * i / steps;
    points.push_back({centre.X + r * std::cos(a), centre.Y + r * std::sin(a)});
  }
  points.push_back(end);
  return points;
}

bool GenCadReader::BoardRecord(int line, const std::vector<std::string_view>& w) {
  if (outlineDone_) return true;
  const std::string_view k = w[0];
  // The outline is what comes before the first cut-out or mask.
  if (IsKeyword(k, "CUTOUT") || IsKeyword(k, "MASK")) {
    outlineDone_ = true;
    return true;
  }
  double v[6] = {};
  auto numbers = [&](int n, const char* record) {
    for (int i = 0; i < n; ++i)
      if (!Coordinate(line, w, static_cast<std::size_t>(i) + 1, record, v[i])) return false;
    return true;
  };
  if (IsKeyword(k, "LINE")) {
    if (!numbers(4, "LINE")) return false;
    AddOutline({{v[0], v[1]}, {v[2], v[3]}});
  } else if (IsKeyword(k, "ARC")) {
    if (!numbers(6, "ARC")) return false;
    AddOutline(ArcPoints({v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}));
  } else if (IsKeyword(k, "CIRCLE")) {
    if (!numbers(3, "CIRCLE")) return false;
    const CadPoint start{v[0] + v[2], v[1]};
    AddOutline(ArcPoints(start, start, {v[0], v[1]}));
  } else if (IsKeyword(k, "RECTANGLE")) {
    if (!numbers(4, "RECTANGLE")) return false;
    const double x = v[0], y = v[1], x2 = v[0] + v[2], y2 = v[1] + v[3];
    AddOutline({{x, y}, {x2, y}, {x2, y2}, {x, y2}, {x, y}});
  }
  // TEXT, THICKNESS, ATTRIBUTE and the like draw no outline.
  return true;
}

bool GenCadReader::ShapeRecord(int line, const std::vector<std::string_view>& w) {
  const std::string_view k = w[0];
  if (IsKeyword(k, "SHAPE")) {
    if (w.size() < 2) return Fail(line, "SHAPE names no shape");
    const std::string name = NameField(w[1]);
    const bool added = shapeNames_.Add(name) == static_cast<std::int32_t>(shapes_.size());
    if (added) {
      shapes_.emplace_back();
    } else {
      warn_.Add("shape twice", line, "shape " + name + " is defined twice; the first is used");
    }
    shape_ = added ? &shapes_.back() : nullptr;
    return true;
  }
  if (IsKeyword(k, "PIN")) {
    if (!shape_) {
      if (shapes_.empty()) warn_.Add("pin outside", line, "PIN before any SHAPE is left out");
      return true;
    }
    if (w.size() < 2 || w[1].empty()) return Fail(line, "PIN names no pin");
    ShapePin pin;
    pin.Name = NameField(w[1]);
    if (w.size() > 2) pin.Pad = NameField(w[2]);
    double x = 0, y = 0;
    if (!Coordinate(line, w, 3, "PIN", x) || !Coordinate(line, w, 4, "PIN", y)) return false;
    pin.X = x;
    pin.Y = y;
    shape_->Pins.push_back(std::move(pin));
  }
  return true;
}

bool GenCadReader::ComponentRecord(int line, const std::vector<std::string_view>& w) {
  const std::string_view k = w[0];
  if (IsKeyword(k, "COMPONENT")) {
    if (w.size() < 2 || w[1].empty()) return Fail(line, "COMPONENT names no component");
    Component c;
    c.Name = Keep(w, 1);
    c.Line = line;
    components_.push_back(std::move(c));
    return true;
  }
  if (components_.empty()) return true;
  Component& c = components_.back();
  if (IsKeyword(k, "PLACE")) {
    return Coordinate(line, w, 1, "PLACE", c.X) && Coordinate(line, w, 2, "PLACE", c.Y);
  }
  if (IsKeyword(k, "LAYER")) {
    if (w.size() >= 2 && IsKeyword(w[1], "BOTTOM")) {
      c.Top = false;
    } else if (w.size() >= 2 && IsKeyword(w[1], "TOP")) {
      c.Top = true;
    } else {
      warn_.Add("layer", line,
                "component " + std::string(c.Name) + " is on no side TOP or BOTTOM; top taken");
    }
    return true;
  }
  if (IsKeyword(k, "ROTATION")) {
    double deg = 0;
    if (w.size() < 2 || !ParseNumber(w[1], deg) || std::fabs(deg) > 1e6)
      return Fail(line, "ROTATION needs an angle in degrees");
    c.Rotation = deg;
    return true;
  }
  if (IsKeyword(k, "SHAPE")) {
    if (w.size() < 2) return Fail(line, "SHAPE names no shape");
    c.ShapeName = Keep(w, 1);
    c.ShapeLine = line;
    c.MirrorX = w.size() >= 3 && IsKeyword(w[2], "MIRRORX");
    c.MirrorY = w.size() >= 3 && IsKeyword(w[2], "MIRRORY");
  }
  return true;
}

bool GenCadReader::SignalRecord(int line, const std::vector<std::string_view>& w) {
  const std::string_view k = w[0];
  if (IsKeyword(k, "SIGNAL")) {
    if (w.size() < 2 || w[1].empty()) return Fail(line, "SIGNAL names no signal");
    signalNet_.push_back(board_.NetId(Keep(w, 1)));
    firstNode_.push_back(-1);
    haveSignal_ = true;
    return true;
  }
  if (IsKeyword(k, "NODE")) {
    if (!haveSignal_) {
      warn_.Add("node outside", line, "NODE before any SIGNAL is left out");
      return true;
    }
    if (w.size() < 3) return Fail(line, "NODE needs a component and a pin");
    if (firstNode_.back() < 0) firstNode_.back() = static_cast<int>(nodes_.size());
    nodes_.push_back({Keep(w, 1), Keep(w, 2), static_cast<int>(signalNet_.size()) - 1, line});
  }
  return true;
}

bool GenCadReader::RouteRecord(int line, const std::vector<std::string_view>& w) {
  const std::string_view k = w[0];
  if (IsKeyword(k, "ROUTE")) {
    inRoute_ = w.size() >= 2 && !w[1].empty();
    routeNet_ = inRoute_ ? board_.NetId(Keep(w, 1)) : kNoNetId;
    return true;
  }
  if (IsKeyword(k, "VIA") && inRoute_) {
    RouteVia via;
    via.Net = routeNet_;
    if (!Coordinate(line, w, 2, "VIA", via.X) || !Coordinate(line, w, 3, "VIA", via.Y))
      return false;
    vias_.push_back(std::move(via));
  }
  return true;
}

void GenCadReader::DrillRecord(int line, const std::vector<std::string_view>& w, bool padstacks) {
  // PAD name shape drill; PADSTACK name drill. The PAD records inside a
  // padstack name its layers, not a drill.
  const char* const keyword = padstacks ? "PADSTACK" : "PAD";
  if (!IsKeyword(w[0], keyword) || w.size() < 2 || w[1].empty()) return;
  const std::size_t at = padstacks ? 2 : 3;
  double drill = 0;
  if (w.size() <= at || !ParseNumber(w[at], drill) || !(drill >= 0)) {
    warn_.Add("drill", line,
              std::string(keyword) + " " + std::string(w[1]) +
                  " gives no drill size; its pins are taken as surface pins");
    drill = 0;
  }
  (padstacks ? padstackDrill_ : padDrill_).emplace(NameField(w[1]), drill);
}

void GenCadReader::TestPinRecord(int line, const std::vector<std::string_view>& w) {
  const bool testPin = IsKeyword(w[0], "TESTPIN");
  const bool nailLoc = IsKeyword(w[0], "NAILLOC");
  if (!testPin && !nailLoc) return;
  PendingNail nail;
  nail.Line = line;
  nail.NailLoc = nailLoc;
  nail.Words.reserve(w.size());
  for (std::size_t i = 0; i < w.size(); ++i) nail.Words.push_back(Keep(w, i));
  nails_.push_back(std::move(nail));
}

PinRef GenCadReader::FindPin(std::string_view ref, std::string_view pin) {
  const std::int32_t id = componentNames_.Find(ref);
  if (id < 0) return {};
  const int part = componentOfName_[static_cast<std::size_t>(id)];
  Shape* shape = componentShape_[static_cast<std::size_t>(part)];
  const int index = shape ? shape->Find(pin) : -1;
  if (index < 0) return {};
  return {part, index};
}

// The nails once every component pin and signal is known. After the name
// and position, a record names its signal, its side and often the pin it
// sits on, in an order exporters do not agree on: each word is taken for
// what it matches.
void GenCadReader::BuildNails() {
  NameTable<false> signalNames;
  signalNames.Reserve(signalNet_.size());
  for (const std::int32_t net : signalNet_) signalNames.Add(board_.NetName(net));
  std::vector<std::string_view> names;
  for (const PendingNail& p : nails_) {
    const auto& w = p.Words;
    // "TESTPIN 7": the record and its name, for the warnings.
    auto what = [&w] { return std::string(w[0]) + " " + std::string(w[1]); };
    if (w.size() < 4) {
      warn_.Add("short nail", p.Line, std::string(w[0]) + " has too few fields and is left out");
      continue;
    }
    double x = 0, y = 0;
    if (!ParseNumber(w[2], x) || !ParseNumber(w[3], y)) {
      warn_.Add("nail position", p.Line, what() + " has no position and is left out");
      continue;
    }
    CadNail nail;
    bool netGiven = false;
    bool sideGiven = false;
    const CadPin* pin = nullptr;
    for (std::size_t i = 4; i < w.size(); ++i) {
      const std::string_view word = w[i];
      if (IsKeyword(word, "TOP") || IsKeyword(word, "BOTTOM")) {
        nail.Top = IsKeyword(word, "TOP");
        sideGiven = true;
      } else if (!netGiven && signalNames.Find(word) >= 0) {
        nail.Net = board_.NetId(word);
        netGiven = true;
      } else if (!pin && i + 1 < w.size()) {
        const PinRef at = FindPin(word, w[i + 1]);
        if (at.Found()) {
          pin = &board_.Parts[static_cast<std::size_t>(at.Part)].Pins[static_cast<std::size_t>(at.Pin)];
          ++i;
        }
      }
    }
    const bool unallocated = x == kUnallocated && y == kUnallocated;
    if (unallocated && !(p.NailLoc && pin)) continue;
    if (unallocated) {
      nail.X = pin->X;
      nail.Y = pin->Y;
    } else {
      nail.X = x * unit_;
      nail.Y = y * unit_;
      if (std::fabs(nail.X) > detail::kMaxCoordinateMm ||
          std::fabs(nail.Y) > detail::kMaxCoordinateMm) {
        warn_.Add("nail range", p.Line, what() + " lies out of range and is left out");
        continue;
      }
    }
    if (!netGiven && pin && pin->Net != kNoNetId) {
      nail.Net = pin->Net;
      netGiven = true;
    }
    if (!netGiven) warn_.Add("nail net", p.Line, what() + " names no known signal");
    if (!sideGiven) warn_.Add("nail side", p.Line, what() + " names no side; bottom taken");
    board_.Nails.push_back(nail);
    names.push_back(w[1]);
  }
  // A test pin named by a number 1..8999 keeps it: that is what the
  // fixture's wiring list calls it. The others (a name like TP7, 9001, a
  // number taken before) are numbered on after the largest, or from the
  // lowest free number once that would pass 8999, and are named in a
  // warning so that nobody takes the new number for the file's.
  constexpr std::int32_t kLastNail = 8999;
  std::vector<char> taken(kLastNail + 1, 0);
  std::int32_t largest = 0;
  std::vector<std::int32_t> numbers(board_.Nails.size(), 0);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    std::int32_t n = 0;
    if (!detail::ParseWhole(names[i], n) || n < 1 || n > kLastNail || taken[static_cast<std::size_t>(n)])
      continue;
    taken[static_cast<std::size_t>(n)] = 1;
    numbers[i] = n;
    largest = std::max(largest, n);
  }
  std::int32_t next = largest + 1, lowest = 1;
  std::string renumbered;
  std::size_t renumberedCount = 0;
  constexpr std::size_t kNamed = 20;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (numbers[i] != 0) continue;
    std::int32_t n = 0;
    if (next <= kLastNail) {
      n = next++;
    } else {
      while (lowest <= kLastNail && taken[static_cast<std::size_t>(lowest)]) ++lowest;
      n = lowest <= kLastNail ? lowest : next++;
    }
    if (n <= kLastNail) taken[static_cast<std::size_t>(n)] = 1;
    numbers[i] = n;
    if (++renumberedCount <= kNamed)
      renumbered += (renumbered.empty() ? "" : ", ") + std::string(names[i]) + " is nail " +
                    std::to_string(n);
  }
  for (std::size_t i = 0; i < numbers.size(); ++i) board_.Nails[i].Number = numbers[i];
  if (renumberedCount > 0) {
    if (renumberedCount > kNamed)
      renumbered += " and " + std::to_string(renumberedCount - kNamed) + " more";
    board_.Warnings.push_back(
        std::to_string(renumberedCount) +
        " test pins are named by no free nail number 1..8999 and were numbered on: " + renumbered);
  }
}

bool GenCadReader::Build() {
  // Components by name and their shapes.
  componentNames_.Reserve(components_.size());
  componentShape_.assign(components_.size(), nullptr);
  for (std::size_t i = 0; i < components_.size(); ++i) {
    const Component& c = components_[i];
    if (componentNames_.Add(c.Name) == static_cast<std::int32_t>(componentOfName_.size()))
      componentOfName_.push_back(static_cast<int>(i));
    else
      warn_.Add("part twice", c.Line,
                "component " + std::string(c.Name) + " appears twice; nodes name the first");
    if (c.ShapeName.empty()) {
      warn_.Add("no shape", c.Line, "component " + std::string(c.Name) + " has no SHAPE: no pins");
      continue;
    }
    const std::int32_t shape = shapeNames_.Find(c.ShapeName);
    if (shape < 0)
      warn_.Add("unknown shape", c.ShapeLine,
                "shape " + std::string(c.ShapeName) + " of " + std::string(c.Name) +
                    " is not in $SHAPES: no pins");
    else
      componentShape_[i] = &shapes_[static_cast<std::size_t>(shape)];
  }

  // A shape is written once and placed by name, so a small file can ask for
  // more pins than any viewer holds: counted before any is made.
  std::uint64_t pinCount = 0;
  for (const Shape* shape : componentShape_)
    if (shape) pinCount += shape->Pins.size();
  if (pinCount > kMaxCadPins)
    return Fail(0, "the components place " + std::to_string(pinCount) + " pins (" +
                       std::to_string(components_.size()) + " components on their shapes); " +
                       "the viewers hold at most " + std::to_string(kMaxCadPins));

  // Once per shape pin, not per placed pin: whether its pad is drilled.
  // A pin whose pad no $PADS or $PADSTACKS record names stays a surface pin.
  if (!padDrill_.empty() || !padstackDrill_.empty()) {
    for (Shape& shape : shapes_) {
      for (ShapePin& sp : shape.Pins) {
        auto stack = padstackDrill_.find(sp.Pad);
        if (stack != padstackDrill_.end()) {
          sp.Drilled = stack->second > 0;
          continue;
        }
        auto pad = padDrill_.find(sp.Pad);
        sp.Drilled = pad != padDrill_.end() && pad->second > 0;
      }
    }
  }

  // Pins: shape offsets mirrored, turned counter-clockwise, moved to PLACE.
  board_.Parts.resize(components_.size());
  for (std::size_t i = 0; i < components_.size(); ++i) {
    const Component& c = components_[i];
    CadPart& part = board_.Parts[i];
    part.Name = c.Name;
    part.Top = c.Top;
    part.X = c.X;
    part.Y = c.Y;
    const Shape* shape = componentShape_[i];
    if (!shape) continue;
    double cs = 1, sn = 0;
    const double turn = std::fmod(c.Rotation, 360.0);
    // Quarter turns exactly, so that pins on a grid stay on it.
    if (turn == 0) {
    } else if (turn == 90 || turn == -270) {
      cs = 0, sn = 1;
    } else if (turn == 180 || turn == -180) {
      cs = -1, sn = 0;
    } else if (turn == 270 || turn == -90) {
      cs = 0, sn = -1;
    } else {
      cs = std::cos(turn * kPi / 180);
      sn = std::sin(turn * kPi / 180);
    }
    part.Pins.resize(shape->Pins.size());
    for (std::size_t k = 0; k < shape->Pins.size(); ++k) {
      const ShapePin& sp = shape->Pins[k];
      double px = sp.X, py = sp.Y;
      if (c.MirrorX) py = -py;
      if (c.MirrorY) px = -px;
      CadPin& pin = part.Pins[k];
      pin.Name = sp.Name;
      pin.ThroughHole = sp.Drilled;
      pin.X = c.X + px * cs - py * sn;
      pin.Y = c.Y + px * sn + py * cs;
      // Placement and offset are each in range; their sum need not be.
      if (!(std::fabs(pin.X) <= detail::kMaxCoordinateMm &&
            std::fabs(pin.Y) <= detail::kMaxCoordinateMm))
        return Fail(c.Line, "pin " + sp.Name + " of component " + std::string(c.Name) +
                                " lies out of range (a board is at most 10 m across)");
    }
  }

  // Nets from the nodes; a pin no node names is on no net. One array for
  // all parts' pins (a part's run starts at firstPin), not one per part.
  std::vector<std::size_t> firstPin(board_.Parts.size() + 1, 0);
  for (std::size_t i = 0; i < board_.Parts.size(); ++i)
    firstPin[i + 1] = firstPin[i] + board_.Parts[i].Pins.size();
  std::vector<int> pinNet(firstPin.back(), -1);
  for (const Node& node : nodes_) {
    const PinRef at = FindPin(node.Ref, node.Pin);
    if (!at.Found()) {
      warn_.Add("dangling node", node.Line,
                "NODE " + std::string(node.Ref) + " " + std::string(node.Pin) +
                    " names no component pin");
      continue;
    }
    int& net = pinNet[firstPin[static_cast<std::size_t>(at.Part)] + static_cast<std::size_t>(at.Pin)];
    if (net < 0) {
      net = node.Net;
    } else if (net != node.Net) {
      warn_.Add("node twice", node.Line,
                "pin " + std::string(node.Ref) + " " + std::string(node.Pin) + " is on two signals (" +
                    board_.NetName(signalNet_[static_cast<std::size_t>(net)]) + ", " +
                    board_.NetName(signalNet_[static_cast<std::size_t>(node.Net)]) +
                    "); the first is kept");
    }
  }
  for (std::size_t i = 0; i < board_.Parts.size(); ++i) {
    CadPart& part = board_.Parts[i];
    for (std::size_t k = 0; k < part.Pins.size(); ++k) {
      const int net = pinNet[firstPin[i] + k];
      part.Pins[k].Net = net >= 0 ? signalNet_[static_cast<std::size_t>(net)] : kNoNetId;
    }
  }
  BuildNails();

  // Candidates in the rule's order: test points' pads, the signal's vias,
  // then its first node pin.
  for (const CadPart& part : board_.Parts) {
    if (!IsTestPointName(part.Name)) continue;
    for (const CadPin& pin : part.Pins)
      if (pin.Net != kNoNetId) board_.Candidates.push_back({pin.Net, pin.X, pin.Y, part.Top, 0});
  }
  for (const RouteVia& via : vias_) board_.Candidates.push_back({via.Net, via.X, via.Y, false, 1});
  for (std::size_t s = 0; s < signalNet_.size(); ++s) {
    if (firstNode_[s] < 0) continue;
    const Node& node = nodes_[static_cast<std::size_t>(firstNode_[s])];
    const PinRef at = FindPin(node.Ref, node.Pin);
    if (!at.Found()) continue;
    const CadPart& part = board_.Parts[static_cast<std::size_t>(at.Part)];
    const CadPin& pin = part.Pins[static_cast<std::size_t>(at.Pin)];
    board_.Candidates.push_back({signalNet_[s], pin.X, pin.Y, part.Top, 2});
  }

  for (const CadPoint& p : outline_)
    if (!(std::fabs(p.X) <= detail::kMaxCoordinateMm && std::fabs(p.Y) <= detail::kMaxCoordinateMm))
      return Fail(0, "the board outline's arcs reach out of range (a board is at most 10 m across)");
  if (!outline_.empty()) {
    if (outline_.size() > 1) {
      const CadPoint first = outline_.front();
      AddOutline({first});
    }
    board_.Outline = std::move(outline_);
  } else {
    board_.Outline = RectangleAround(board_, {});
  }
  if (!sawComponents_) board_.Warnings.push_back("the file has no $COMPONENTS section: no parts");
  if (!sawSignals_) board_.Warnings.push_back("the file has no $SIGNALS section: no nets");
  warn_.MoveInto(board_.Warnings);
  return true;
}

enum class Section {
  None,
  Header,
  Board,
  Pads,
  Padstacks,
  Shapes,
  Components,
  Signals,
  Routes,
  TestPins,
  Other
};

Section SectionOf(std::string_view name) {
  struct Entry {
    const char* Name;
    Section Kind;
  };
  static const Entry kSections[] = {
      {"HEADER", Section::Header},       {"BOARD", Section::Board},
      {"SHAPES", Section::Shapes},       {"COMPONENTS", Section::Components},
      {"SIGNALS", Section::Signals},     {"ROUTES", Section::Routes},
      {"TESTPINS", Section::TestPins},   {"PADS", Section::Pads},
      {"PADSTACKS", Section::Padstacks},
  };
  for (const Entry& e : kSections)
    if (IsKeyword(name, e.Name)) return e.Kind;
  return Section::Other;
}

bool GenCadReader::Read(std::string_view bytes) {
  detail::LineCursor lines(bytes);
  std::string_view line;
  std::vector<std::string_view> words;
  Section section = Section::None;
  std::string sectionName;
  int sectionLine = 0;
  bool sawHeader = false;
  while (lines.Next(line, error_)) {
    const int n = lines.Number();
    quoted_ = SplitWords(line, words);
    if (words.empty()) continue;
    const std::string_view first = words[0];
    if (first.size() > 1 && first[0] == '$') {
      const std::string_view name = first.substr(1);
      if (section != Section::None) {
        if (name.size() == 3 + sectionName.size() && IsKeyword(name.substr(0, 3), "END") &&
            EqualsNoCase(name.substr(3), sectionName)) {
          if (section == Section::Header && unit_ == 0)
            return Fail(n, "$HEADER ends without a UNITS record");
          section = Section::None;
          continue;
        }
        return Fail(n, std::string(first) + " begins inside $" + sectionName + " (begun at line " +
                           std::to_string(sectionLine) + "), which has no $END" + sectionName);
      }
      // A bare $END closes the file (EasyEDA Pro writes one); whatever
      // follows it is not read.
      if (EqualsNoCase(name, "END") && sawHeader) break;
      if (name.size() > 3 && IsKeyword(name.substr(0, 3), "END"))
        return Fail(n, std::string(first) + " ends a section that never began");
      section = SectionOf(name);
      sectionName = std::string(name);
      sectionLine = n;
      if (section == Section::Header) {
        sawHeader = true;
      } else if (!sawHeader) {
        return Fail(n, std::string(first) + " comes before $HEADER: the units are not known");
      }
      if (section == Section::Components) sawComponents_ = true;
      if (section == Section::Signals) sawSignals_ = true;
      shape_ = nullptr;
      haveSignal_ = false;
      inRoute_ = false;
      continue;
    }
    bool ok = true;
    switch (section) {
      case Section::None:
        if (!sawHeader) return Fail(n, "the file does not begin with $HEADER: it is not GenCAD");
        break;
      case Section::Header:
        ok = Header(n, words);
        break;
      case Section::Board:
        ok = BoardRecord(n, words);
        break;
      case Section::Shapes:
        ok = ShapeRecord(n, words);
        break;
      case Section::Components:
        ok = ComponentRecord(n, words);
        break;
      case Section::Signals:
        ok = SignalRecord(n, words);
        break;
      case Section::Routes:
        ok = RouteRecord(n, words);
        break;
      case Section::TestPins:
        TestPinRecord(n, words);
        break;
      case Section::Pads:
      case Section::Padstacks:
        DrillRecord(n, words, section == Section::Padstacks);
        break;
      case Section::Other:
        break;
    }
    if (!ok) return false;
  }
  if (lines.Failed()) return false;
  if (section != Section::None)
    return Fail(lines.Number(), "the file ends inside $" + sectionName + " (begun at line " +
                                    std::to_string(sectionLine) + "): it is cut short");
  if (!sawHeader) return Fail(0, "the file has no $HEADER section: it is not GenCAD");
  return Build();
}

}  // namespace

bool ReadGenCad(std::string_view bytes, CadBoard& board, CadError& error) {
  return detail::ReadIntoFresh<GenCadReader>(bytes, "GenCAD", board, error);
}

}  // namespace kerrow::cad
