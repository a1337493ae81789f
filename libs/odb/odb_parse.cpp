// From a job's members to the neutral CAD board: the matrix names the steps
// and the component layers, each component layer gives its side's parts and
// their toeprints (the pins, in board coordinates), eda/data names the nets
// the toeprints index and tells drilled pins from surface ones, the profile
// gives the outline.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "cad_text.h"
#include "odb_reader.h"

namespace kerrow::odb {

namespace {

using cad::CadBoard;
using cad::CadPart;
using cad::CadPin;
using cad::CadPoint;
using cad::detail::IsKeyword;
using cad::detail::ParseNumber;
using cad::detail::Trim;

constexpr double kPi = 3.14159265358979323846;
constexpr double kInch = 25.4;

// The words of a record up to its attribute part (after ';'), at most max.
std::size_t SplitWords(std::string_view line, std::string_view* words, std::size_t max) {
  const std::size_t semicolon = line.find(';');
  if (semicolon != std::string_view::npos) line = line.substr(0, semicolon);
  std::size_t n = 0;
  std::size_t i = 0;
  const std::size_t size = line.size();
  while (n < max) {
    while (i < size && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= size) break;
    const std::size_t start = i;
    while (i < size && line[i] != ' ' && line[i] != '\t') ++i;
    words[n++] = line.substr(start, i - start);
  }
  return n;
}

bool StartsWithNoCase(std::string_view line, std::string_view head) {
  return line.size() >= head.size() && IsKeyword(line.substr(0, head.size()), head);
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

struct MatrixStep {
  int Col = 0;
  std::string Name;
};

struct MatrixLayer {
  int Row = 0;
  std::string Context, Type, Name;
};

struct Matrix {
  std::vector<MatrixStep> Steps;
  std::vector<MatrixLayer> Layers;
};

bool ParseMatrix(std::string_view bytes, Matrix& matrix, OdbError& error) {
  cad::detail::LineCursor lines(bytes);
  std::string_view line;
  cad::CadError lineError;
  enum class Block { None, Step, Layer, Other } block = Block::None;
  while (lines.Next(line, lineError)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    if (line.back() == '{') {
      const std::string_view head = Trim(line.substr(0, line.size() - 1));
      if (block != Block::None) {
        error = {"matrix/matrix", lines.Number(), "a block opens inside another"};
        return false;
      }
      if (IsKeyword(head, "STEP")) {
        block = Block::Step;
        matrix.Steps.emplace_back();
      } else if (IsKeyword(head, "LAYER")) {
        block = Block::Layer;
        matrix.Layers.emplace_back();
      } else {
        block = Block::Other;
      }
      continue;
    }
    if (line == "}") {
      if (block == Block::None) {
        error = {"matrix/matrix", lines.Number(), "a block closes that was never opened"};
        return false;
      }
      block = Block::None;
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || block == Block::None || block == Block::Other) continue;
    const std::string_view key = Trim(line.substr(0, eq));
    const std::string_view value = Trim(line.substr(eq + 1));
    std::int32_t number = 0;
    if (block == Block::Step) {
      MatrixStep& s = matrix.Steps.back();
      if (IsKeyword(key, "NAME")) s.Name = std::string(value);
      if (IsKeyword(key, "COL") && cad::detail::ParseWhole(value, number)) s.Col = number;
    } else {
      MatrixLayer& l = matrix.Layers.back();
      if (IsKeyword(key, "NAME")) l.Name = std::string(value);
      if (IsKeyword(key, "TYPE")) l.Type = std::string(value);
      if (IsKeyword(key, "CONTEXT")) l.Context = std::string(value);
      if (IsKeyword(key, "ROW") && cad::detail::ParseWhole(value, number)) l.Row = number;
    }
  }
  if (lines.Failed()) {
    error = {"matrix/matrix", lineError.Line, lineError.What};
    return false;
  }
  if (block != Block::None) {
    error = {"matrix/matrix", lines.Number(), "the file ends inside a block"};
    return false;
  }
  // A step without a name cannot be found among the steps folders.
  matrix.Steps.erase(std::remove_if(matrix.Steps.begin(), matrix.Steps.end(),
                                    [](const MatrixStep& s) { return s.Name.empty(); }),
                     matrix.Steps.end());
  std::stable_sort(matrix.Steps.begin(), matrix.Steps.end(),
                   [](const MatrixStep& a, const MatrixStep& b) { return a.Col < b.Col; });
  std::stable_sort(matrix.Layers.begin(), matrix.Layers.end(),
                   [](const MatrixLayer& a, const MatrixLayer& b) { return a.Row < b.Row; });
  return true;
}

// Millimetres per unit of a file: its own UNITS= line, else fallback. An
// unknown unit is an error naming the line.
bool FileScale(std::string_view bytes, const std::string& member, double fallback, double& scale,
               OdbError& error) {
  scale = fallback;
  // The line comes first in every file that has one; a few lines of
  // comments may stand before it.
  cad::detail::LineCursor lines(bytes);
  std::string_view line;
  cad::CadError lineError;
  for (int n = 0; n < 50 && lines.Next(line, lineError); ++n) {
    line = Trim(line);
    std::string_view value;
    if (StartsWithNoCase(line, "UNITS=")) {
      value = Trim(line.substr(6));
    } else if (line.size() > 2 && (line[0] == 'U' || line[0] == 'u') && line[1] == ' ') {
      value = Trim(line.substr(2));  // the older form of features files
    } else {
      continue;
    }
    if (IsKeyword(value, "MM")) {
      scale = 1;
    } else if (IsKeyword(value, "INCH")) {
      scale = kInch;
    } else {
      error = {member, lines.Number(),
               "unknown units '" + std::string(value) + "' (MM or INCH is what ODB++ allows)"};
      return false;
    }
    return true;
  }
  return true;
}

class Tally {
 public:
  void Add(const std::string& kind, const std::string& text) {
    for (Entry& e : entries_) {
      if (e.Kind == kind) {
        ++e.More;
        return;
      }
    }
    entries_.push_back({kind, text, 0});
  }
  void MoveInto(std::vector<std::string>& out) {
    for (Entry& e : entries_) {
      if (e.More > 0) e.Text += " (and " + std::to_string(e.More) + " more like it)";
      out.push_back(std::move(e.Text));
    }
    entries_.clear();
  }

 private:
  struct Entry {
    std::string Kind, Text;
    int More = 0;
  };
  std::vector<Entry> entries_;
};

std::string At(const std::string& member, int line, const std::string& what) {
  return member + " line " + std::to_string(line) + ": " + what;
}

// What eda/data tells: the nets in order (a toeprint's net number indexes
// them) and, per package, which of its pins are drilled.
struct EdaData {
  std::vector<std::string_view> Nets;
  std::vector<std::vector<char>> PackagePinDrilled;
};

bool ParseEda(std::string_view bytes, const std::string& member, EdaData& eda, OdbError& error) {
  cad::detail::LineCursor lines(bytes);
  std::string_view line;
  cad::CadError lineError;
  std::string_view w[4];
  while (lines.Next(line, lineError)) {
    if (line.size() < 4) continue;
    const char c = line[0];
    if (c == 'N' && line[1] == 'E' && line[2] == 'T' && (line[3] == ' ' || line[3] == '\t')) {
      // The name is the rest of the record up to its attributes: blanks
      // inside it become '_' when it is used.
      std::string_view name = line.substr(4);
      const std::size_t semicolon = name.find(';');
      if (semicolon != std::string_view::npos) name = name.substr(0, semicolon);
      eda.Nets.push_back(Trim(name));
    } else if (c == 'P' && line[1] == 'K' && line[2] == 'G' &&
               (line[3] == ' ' || line[3] == '\t')) {
      eda.PackagePinDrilled.emplace_back();
    } else if (c == 'P' && line[1] == 'I' && line[2] == 'N' &&
               (line[3] == ' ' || line[3] == '\t')) {
      if (eda.PackagePinDrilled.empty()) continue;  // a PIN outside a package
      const std::size_t n = SplitWords(line, w, 3);
      eda.PackagePinDrilled.back().push_back(n >= 3 && (w[2] == "T" || w[2] == "t") ? 1 : 0);
    }
  }
  if (lines.Failed()) {
    error = {member, lineError.Line, lineError.What};
    return false;
  }
  return true;
}

class ComponentReader {
 public:
  ComponentReader(CadBoard& board, const EdaData& eda, Tally& tally)
      : board_(board), eda_(eda), tally_(tally), netIds_(eda.Nets.size(), kUnset) {}

  bool Read(std::string_view bytes, const std::string& member, bool top, double scale,
            OdbError& error) {
    cad::detail::LineCursor lines(bytes);
    std::string_view line;
    cad::CadError lineError;
    std::string_view w[10];
    CadPart* part = nullptr;
    std::int32_t package = -1;
    while (lines.Next(line, lineError)) {
      if (line.size() < 4) continue;
      const bool toeprint = line[0] == 'T' && line[1] == 'O' && line[2] == 'P' && line[3] == ' ';
      const bool component = line[0] == 'C' && line[1] == 'M' && line[2] == 'P' && line[3] == ' ';
      if (!toeprint && !component) continue;
      const std::size_t n = SplitWords(line, w, 10);
      if (component) {
        // CMP pkg_ref x y rot mirror comp_name part_name
        double x = 0, y = 0;
        if (n < 7 || !Coordinate(w[2], scale, x) || !Coordinate(w[3], scale, y)) {
          error = {member, lines.Number(),
                   "a CMP record needs its package, place, rotation, mirror and name"};
          return false;
        }
        board_.Parts.emplace_back();
        part = &board_.Parts.back();
        part->Name = cad::NameField(w[6]);
        part->Top = top;
        part->X = x;
        part->Y = y;
        if (!cad::detail::ParseWhole(w[1], package)) package = -1;
        continue;
      }
      // TOP pin_num x y rot mirror net_num subnet_num toeprint_name
      double x = 0, y = 0;
      std::int32_t pinNumber = 0, net = 0;
      if (n < 7 || !cad::detail::ParseWhole(w[1], pinNumber) || !Coordinate(w[2], scale, x) ||
          !Coordinate(w[3], scale, y)) {
        error = {member, lines.Number(),
                 "a TOP record needs its pin number, place, rotation, mirror and net"};
        return false;
      }
      if (!part) {
        error = {member, lines.Number(), "a TOP record before any CMP record"};
        return false;
      }
      CadPin pin;
      pin.X = x;
      pin.Y = y;
      pin.Name = n >= 9 ? cad::NameField(w[8]) : std::to_string(pinNumber + 1);
      if (w[6] == "-1") {
        pin.Net = cad::kNoNetId;
      } else if (!cad::detail::ParseWhole(w[6], net) ||
                 static_cast<std::size_t>(net) >= eda_.Nets.size()) {
        tally_.Add("net", At(member, lines.Number(),
                             "net number " + std::string(w[6]) + " is not among eda/data's " +
                                 std::to_string(eda_.Nets.size()) + " nets; the pin is on no net"));
        pin.Net = cad::kNoNetId;
      } else {
        pin.Net = NetOf(static_cast<std::size_t>(net));
      }
      if (package >= 0 && static_cast<std::size_t>(package) < eda_.PackagePinDrilled.size()) {
        const std::vector<char>& drilled =
            eda_.PackagePinDrilled[static_cast<std::size_t>(package)];
        if (static_cast<std::size_t>(pinNumber) < drilled.size())
          pin.ThroughHole = drilled[static_cast<std::size_t>(pinNumber)] != 0;
      }
      part->Pins.push_back(std::move(pin));
    }
    if (lines.Failed()) {
      error = {member, lineError.Line, lineError.What};
      return false;
    }
    return true;
  }

 private:
  static constexpr std::int32_t kUnset = -2;

  static bool Coordinate(std::string_view text, double scale, double& value) {
    if (!ParseNumber(text, value)) return false;
    value *= scale;
    return std::fabs(value) <= cad::detail::kMaxCoordinateMm;
  }

  std::int32_t NetOf(std::size_t index) {
    std::int32_t& id = netIds_[index];
    if (id == kUnset) {
      const std::string_view name = eda_.Nets[index];
      id = name.empty() || name == "$NONE$" ? cad::kNoNetId : board_.NetId(cad::NameField(name));
    }
    return id;
  }

  CadBoard& board_;
  const EdaData& eda_;
  Tally& tally_;
  std::vector<std::int32_t> netIds_;
};

// An arc from a to b about c as chords of at most 10 degrees (a equal to b
// is a full circle); a itself is not added.
void AddArc(std::vector<CadPoint>& out, CadPoint a, CadPoint b, CadPoint c, bool clockwise) {
  const double r = std::hypot(a.X - c.X, a.Y - c.Y);
  const double a0 = std::atan2(a.Y - c.Y, a.X - c.X);
  const double a1 = std::atan2(b.Y - c.Y, b.X - c.X);
  double sweep = clockwise ? a0 - a1 : a1 - a0;
  while (sweep <= 1e-12) sweep += 2 * kPi;
  const int steps = std::max(1, static_cast<int>(std::ceil(sweep / (10 * kPi / 180) - 1e-9)));
  for (int i = 1; i < steps; ++i) {
    const double t = (clockwise ? -sweep : sweep) * i / steps;
    out.push_back({c.X + r * std::cos(a0 + t), c.Y + r * std::sin(a0 + t)});
  }
  out.push_back(b);
}

// The first island of the profile's first surface.
bool ParseProfile(std::string_view bytes, const std::string& member, double scale,
                  std::vector<CadPoint>& outline, OdbError& error) {
  cad::detail::LineCursor lines(bytes);
  std::string_view line;
  cad::CadError lineError;
  std::string_view w[8];
  bool inIsland = false;
  std::vector<CadPoint> points;
  auto numbers = [&](std::size_t n, std::size_t count, double* v) {
    if (n < count + 1) return false;
    for (std::size_t i = 0; i < count; ++i) {
      if (!ParseNumber(w[i + 1], v[i])) return false;
      v[i] *= scale;
      if (std::fabs(v[i]) > cad::detail::kMaxCoordinateMm) return false;
    }
    return true;
  };
  while (lines.Next(line, lineError)) {
    const std::size_t n = SplitWords(line, w, 8);
    if (n == 0) continue;
    double v[5] = {};
    if (w[0] == "OB") {
      if (!numbers(n, 2, v)) {
        error = {member, lines.Number(), "an OB record needs its start point"};
        return false;
      }
      const bool island = n < 4 || w[3] == "I" || w[3] == "i";
      if (!island) continue;
      inIsland = true;
      points.push_back({v[0], v[1]});
    } else if (!inIsland) {
      continue;
    } else if (w[0] == "OS") {
      if (!numbers(n, 2, v)) {
        error = {member, lines.Number(), "an OS record needs its point"};
        return false;
      }
      points.push_back({v[0], v[1]});
    } else if (w[0] == "OC") {
      if (!numbers(n, 4, v)) {
        error = {member, lines.Number(), "an OC record needs its end and centre"};
        return false;
      }
      const bool clockwise = n < 6 || w[5] == "Y" || w[5] == "y";
      AddArc(points, points.back(), {v[0], v[1]}, {v[2], v[3]}, clockwise);
    } else if (w[0] == "OE") {
      break;
    }
    if (points.size() > 100000) {
      error = {member, lines.Number(), "the profile has more than 100000 points"};
      return false;
    }
  }
  if (lines.Failed()) {
    error = {member, lineError.Line, lineError.What};
    return false;
  }
  // Repeated points are dropped; the outline closes on its first point.
  std::vector<CadPoint> kept;
  for (const CadPoint& p : points) {
    if (!kept.empty() && std::fabs(kept.back().X - p.X) < 1e-9 &&
        std::fabs(kept.back().Y - p.Y) < 1e-9)
      continue;
    kept.push_back(p);
  }
  if (kept.size() > 1 && (std::fabs(kept.back().X - kept.front().X) > 1e-9 ||
                          std::fabs(kept.back().Y - kept.front().Y) > 1e-9))
    kept.push_back(kept.front());
  outline = kept.size() >= 3 ? std::move(kept) : std::vector<CadPoint>();
  return true;
}

const std::string* Member(const OdbJob& job, const std::string& name) {
  const auto it = job.Members.find(name);
  return it == job.Members.end() ? nullptr : &it->second;
}

}  // namespace

std::vector<std::string> OdbSteps(const OdbJob& job) {
  Matrix matrix;
  OdbError ignored;
  const std::string* bytes = Member(job, "matrix/matrix");
  if (!bytes || !ParseMatrix(*bytes, matrix, ignored)) return {};
  std::vector<std::string> names;
  for (const MatrixStep& s : matrix.Steps) names.push_back(s.Name);
  return names;
}

bool ReadOdbJob(const OdbJob& job, const OdbOptions& options, CadBoard& board, OdbError& error) {
  // Members are named in messages as the archive names them.
  auto fail = [&](OdbError e) {
    if (!e.Member.empty()) e.Member = job.Root + e.Member;
    error = std::move(e);
    return false;
  };
  const std::string* matrixBytes = Member(job, "matrix/matrix");
  if (!matrixBytes) return fail({"matrix/matrix", 0, "the job has no matrix"});
  Matrix matrix;
  OdbError e;
  if (!ParseMatrix(*matrixBytes, matrix, e)) return fail(e);
  if (matrix.Steps.empty()) return fail({"matrix/matrix", 0, "the matrix names no step"});

  const MatrixStep* step = nullptr;
  if (!options.Step.empty()) {
    for (const MatrixStep& s : matrix.Steps)
      if (cad::detail::EqualsNoCase(s.Name, options.Step)) step = &s;
    if (!step) {
      std::string names;
      for (const MatrixStep& s : matrix.Steps) names += (names.empty() ? "" : ", ") + s.Name;
      return fail({"matrix/matrix", 0,
                   "the job has no step '" + options.Step + "' (its steps: " + names + ")"});
    }
  } else {
    for (const MatrixStep& s : matrix.Steps)
      if (!step && cad::detail::EqualsNoCase(s.Name, "pcb")) step = &s;
    if (!step) step = &matrix.Steps.front();
  }
  const std::string stepDir = "steps/" + Lower(step->Name) + "/";

  // Units: each file's own line, else misc/info's, else inches (what jobs
  // without the line were written in).
  CadBoard fresh;
  fresh.Format = "ODB++";
  Tally tally;
  double jobScale = kInch;
  bool jobUnits = false;
  if (const std::string* info = Member(job, "misc/info")) {
    if (!FileScale(*info, "misc/info", 0, jobScale, e)) return fail(e);
    jobUnits = jobScale != 0;
    if (!jobUnits) jobScale = kInch;
  }
  bool guessedUnits = false;
  auto scaleOf = [&](const std::string& bytes, const std::string& member, double& scale) {
    if (!FileScale(bytes, member, 0, scale, e)) return false;
    if (scale == 0) {
      scale = jobScale;
      if (!jobUnits) guessedUnits = true;
    }
    return true;
  };

  EdaData eda;
  const std::string edaName = stepDir + "eda/data";
  const std::string* edaBytes = Member(job, edaName);
  if (!edaBytes) return fail({edaName, 0, "the step has no eda/data, which names its nets"});
  if (!ParseEda(*edaBytes, edaName, eda, e)) return fail(e);

  // The component layers, top before bottom.
  std::vector<std::pair<std::string, bool>> layers;
  for (const MatrixLayer& l : matrix.Layers) {
    if (!IsKeyword(l.Type, "COMPONENT") || l.Name.empty()) continue;
    if (!l.Context.empty() && !IsKeyword(l.Context, "BOARD")) continue;
    const std::string name = Lower(l.Name);
    const bool top = name == "comp_+_top" || (name != "comp_+_bot" && layers.empty());
    layers.push_back({name, top});
  }
  if (layers.empty())
    return fail({"matrix/matrix", 0, "the matrix names no component layer (TYPE=COMPONENT)"});
  std::stable_sort(layers.begin(), layers.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  ComponentReader components(fresh, eda, tally);
  bool anyLayer = false;
  for (const auto& [name, top] : layers) {
    const std::string member = stepDir + "layers/" + name + "/components";
    const std::string* bytes = Member(job, member);
    if (!bytes) continue;  // a side without parts
    anyLayer = true;
    double scale = 0;
    if (!scaleOf(*bytes, member, scale)) return fail(e);
    if (!components.Read(*bytes, member, top, scale, e)) return fail(e);
  }
  if (!anyLayer)
    return fail({stepDir + "layers/" + layers.front().first + "/components", 0,
                 "the step has no components file on any component layer"});

  const std::string profileName = stepDir + "profile";
  if (const std::string* profile = Member(job, profileName)) {
    double scale = 0;
    if (!scaleOf(*profile, profileName, scale)) return fail(e);
    if (!ParseProfile(*profile, profileName, scale, fresh.Outline, e)) return fail(e);
    if (fresh.Outline.empty())
      tally.Add("profile", profileName + ": no outline; a box around the pins stands for it");
  } else {
    tally.Add("profile", "the step has no profile; a box around the pins stands for the outline");
  }
  if (fresh.Outline.empty()) fresh.Outline = cad::RectangleAround(fresh, {});
  if (guessedUnits)
    tally.Add("units", "no UNITS line in the files or misc/info: read as inches, as ODB++ has it");

  // Nails: the job's test-point parts, one per pin on a net. Candidates for
  // a proposed probe: a test point's pad, then a drilled pad (probed from
  // below), then any pad.
  std::int32_t number = 1;
  for (const CadPart& part : fresh.Parts) {
    const bool testPoint = cad::IsTestPointName(part.Name);
    for (const CadPin& pin : part.Pins) {
      if (pin.Net == cad::kNoNetId) continue;
      if (testPoint) {
        cad::CadNail nail;
        nail.Number = number++;
        nail.Net = pin.Net;
        nail.X = pin.X;
        nail.Y = pin.Y;
        nail.Top = part.Top;
        fresh.Nails.push_back(nail);
      }
      fresh.Candidates.push_back({pin.Net, pin.X, pin.Y, part.Top && !pin.ThroughHole,
                                  testPoint         ? 0
                                  : pin.ThroughHole ? 1
                                                    : 2});
    }
  }
  tally.MoveInto(fresh.Warnings);
  board = std::move(fresh);
  return true;
}

}  // namespace kerrow::odb
