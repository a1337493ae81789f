#pragma once
// Made-up but realistic Kerrow boards as plain board text: an outline, nails
// on both sides with "$" numbers, and parts on both sides with their pins in
// pin-number order on nets that span several parts. The same options and
// seed always give the same text. Header-only, so krwgen, the tests and the
// benchmarks share it without another library.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace kerrow::boardgen {

struct Options {
  int Parts = 40;
  int Pins = 0;            // 0: about four per part
  int Nails = 0;           // 0: one per net, at most 4096
  int OutlinePoints = 24;  // at least 5: the outline closes on its first point
  std::uint32_t Seed = 1;
  std::string Title = "generated board";
};

// A capacity-size board: every table exactly full.
inline Options FullCapacityOptions() {
  Options o;
  o.Parts = 10000;
  o.Pins = 50000;
  o.Nails = 4096;
  o.OutlinePoints = 1000;
  o.Title = "full-capacity board";
  return o;
}

namespace detail {

class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  // Uniform in [0, n); n > 0. mt19937's sequence is fixed by the standard,
  // so this (unlike the standard distributions) is the same everywhere.
  std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(engine_() % n); }
  bool Chance(int percent) { return Below(100) < static_cast<std::uint32_t>(percent); }

 private:
  std::mt19937 engine_;
};

inline std::string Number(double value) {
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  std::string text(buffer, r.ptr);
  // Trim trailing zeros the way a person would write the value.
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return text;
}

struct Pin {
  std::string Name;
  double X = 0, Y = 0;
  int Net = -1;
};

struct Part {
  std::string Name;
  bool Top = true;
  int PinCount = 0;
  double Width = 0, Height = 0;  // footprint including clearance
  double X = 0, Y = 0;           // lower-left corner once placed
  std::vector<Pin> Pins;
};

// Pin counts per part adding up to pins (at least one per part): two each,
// test points with one when there are fewer pins than twice the parts, the
// rest spread over the many-pin parts (ICs, connectors). The first part, U1,
// gets 16 when it can.
inline std::vector<int> PinCounts(int parts, int pins, Random& random) {
  std::vector<int> counts(static_cast<std::size_t>(parts), 2);
  if (parts == 0) return counts;
  long long total = 2LL * parts;
  if (pins < total) {
    for (int i = parts - 1; i >= 0 && total > pins; --i) {
      counts[static_cast<std::size_t>(i)] = 1;
      --total;
    }
  }
  if (pins > total) {
    long long extra = pins - total;
    const long long first = std::min<long long>(extra, 14);
    counts[0] += static_cast<int>(first);
    extra -= first;
    std::vector<std::size_t> many;
    for (std::size_t i = 1; i < counts.size(); ++i) {
      if (random.Chance(22)) many.push_back(i);
    }
    if (many.empty()) many.push_back(0);
    while (extra > 0) {
      const std::size_t i = many[random.Below(static_cast<std::uint32_t>(many.size()))];
      const int step = static_cast<int>(std::min<long long>(extra, 1 + random.Below(6)));
      counts[i] += step;
      extra -= step;
    }
  }
  return counts;
}

inline std::string PartName(int pinCount, int index, Random& random) {
  std::string prefix;
  if (index == 0) {
    prefix = "U";
  } else if (pinCount == 1) {
    prefix = "TP";
  } else if (pinCount == 2) {
    static const char* const kTwo[] = {"R", "R", "R", "C", "C", "C", "L", "D"};
    prefix = kTwo[random.Below(8)];
  } else if (pinCount == 3) {
    prefix = "Q";
  } else if (pinCount < 8) {
    prefix = random.Chance(50) ? "J" : "U";
  } else {
    prefix = random.Chance(15) ? "J" : "U";
  }
  return prefix;
}

// Footprint: pins on a pitch, one row for up to 3 pins and for connectors,
// two rows (dual in line) for ICs.
inline void LayOutPins(Part& part, Random& random) {
  const int n = part.PinCount;
  const bool connector = part.Name[0] == 'J';
  const bool ic = part.Name[0] == 'U' && n >= 4;
  part.Pins.resize(static_cast<std::size_t>(n));
  if (ic) {
    const double pitch = random.Chance(50) ? 1.27 : 2.54;
    const int perRow = (n + 1) / 2;
    const double rowGap = pitch * 3;
    for (int i = 0; i < n; ++i) {
      Pin& pin = part.Pins[static_cast<std::size_t>(i)];
      // Counter-clockwise like a real package: down the first row, back up the second.
      if (i < perRow) {
        pin.X = i * pitch;
        pin.Y = 0;
      } else {
        pin.X = (n - 1 - i) * pitch;
        pin.Y = rowGap;
      }
    }
    part.Width = (perRow - 1) * pitch + 4;
    part.Height = rowGap + 4;
  } else {
    const double pitch = connector ? 2.54 : (n == 2 ? 1.6 + 0.1 * random.Below(10) : 1.27);
    const bool vertical = random.Chance(30);
    for (int i = 0; i < n; ++i) {
      Pin& pin = part.Pins[static_cast<std::size_t>(i)];
      pin.X = vertical ? 0 : i * pitch;
      pin.Y = vertical ? i * pitch : 0;
    }
    const double length = (n - 1) * pitch + 3;
    part.Width = vertical ? 3 : length;
    part.Height = vertical ? length : 3;
  }
  for (int i = 0; i < n; ++i) {
    Pin& pin = part.Pins[static_cast<std::size_t>(i)];
    if (n == 2 && part.Name[0] == 'D') {
      pin.Name = i == 0 ? "A" : "K";
    } else if (n == 3 && part.Name[0] == 'Q') {
      static const char* const kQ[] = {"B", "C", "E"};
      pin.Name = kQ[i];
    } else {
      pin.Name = std::to_string(i + 1);
    }
  }
}

// Shelf packing of one side's parts into rows of the given width.
inline double Pack(std::vector<Part*>& parts, double width, double margin) {
  double x = margin, y = margin, rowHeight = 0;
  for (Part* part : parts) {
    if (x + part->Width > width - margin && x > margin) {
      x = margin;
      y += rowHeight;
      rowHeight = 0;
    }
    part->X = x;
    part->Y = y;
    x += part->Width;
    rowHeight = std::max(rowHeight, part->Height);
  }
  return y + rowHeight + margin;
}

}  // namespace detail

// The plain board text (to be scrambled into a .krw file).
inline std::string GeneratePlainBoard(const Options& options) {
  using namespace detail;
  Random random(options.Seed);
  const int partCount = std::max(0, options.Parts);
  const int pinTarget = options.Pins > 0 ? options.Pins : partCount * 4;

  // Parts and their footprints.
  std::vector<int> counts = PinCounts(partCount, pinTarget, random);
  std::vector<Part> parts(static_cast<std::size_t>(partCount));
  std::vector<int> serial(128, 0);
  for (int i = 0; i < partCount; ++i) {
    Part& part = parts[static_cast<std::size_t>(i)];
    part.PinCount = counts[static_cast<std::size_t>(i)];
    const std::string prefix = PartName(part.PinCount, i, random);
    part.Name = prefix + std::to_string(++serial[static_cast<unsigned char>(prefix[0])]);
    part.Top = i == 0 || !random.Chance(35);
    LayOutPins(part, random);
  }

  // Place both sides on one board.
  double area = 0;
  for (const Part& part : parts) area += part.Width * part.Height;
  const double margin = 5;
  const double width = std::max(60.0, std::sqrt(area) * 1.1 + 2 * margin);
  std::vector<Part*> top, bottom;
  for (Part& part : parts) (part.Top ? top : bottom).push_back(&part);
  const double height = std::max({40.0, Pack(top, width, margin), Pack(bottom, width, margin)});
  for (Part& part : parts) {
    for (Pin& pin : part.Pins) {
      pin.X += part.X + 1.5;
      pin.Y += part.Y + 1.5;
      // Bottom parts are seen through the board: their rows run the other way.
      if (!part.Top) pin.X = width - pin.X;
    }
  }

  // Nets: GND (0) and VCC (1), then signal nets of two to five pins that
  // join pins of different parts.
  std::vector<std::string> netNames = {"GND", "VCC"};
  std::vector<Pin*> signalPins;
  for (Part& part : parts) {
    for (std::size_t p = 0; p < part.Pins.size(); ++p) {
      Pin& pin = part.Pins[p];
      const bool u1 = &part == &parts[0];
      if (u1 && part.PinCount >= 8 && p + 1 == part.Pins.size() / 2) {
        pin.Net = 0;
      } else if (u1 && part.PinCount >= 8 && p + 1 == part.Pins.size()) {
        pin.Net = 1;
      } else if (random.Chance(9)) {
        pin.Net = 0;
      } else if (random.Chance(6)) {
        pin.Net = 1;
      } else {
        signalPins.push_back(&pin);
      }
    }
  }
  for (std::size_t i = signalPins.size(); i > 1; --i) {
    std::swap(signalPins[i - 1], signalPins[random.Below(static_cast<std::uint32_t>(i))]);
  }
  for (std::size_t i = 0; i < signalPins.size();) {
    const std::size_t size = std::min<std::size_t>(2 + random.Below(4), signalPins.size() - i);
    const int net = static_cast<int>(netNames.size());
    char name[16];
    std::snprintf(name, sizeof name, "N%05d", net - 1);
    netNames.push_back(name);
    for (std::size_t j = 0; j < size; ++j) signalPins[i + j]->Net = net;
    i += size;
  }

  // A pin per net to place its nails at.
  std::vector<const Pin*> netPin(netNames.size(), nullptr);
  for (const Part& part : parts) {
    for (const Pin& pin : part.Pins) {
      if (pin.Net >= 0 && !netPin[static_cast<std::size_t>(pin.Net)]) {
        netPin[static_cast<std::size_t>(pin.Net)] = &pin;
      }
    }
  }
  std::vector<int> probedNets;
  for (std::size_t n = 0; n < netNames.size(); ++n) {
    if (netPin[n]) probedNets.push_back(static_cast<int>(n));
  }

  // Nails: numbered from 1; nail 12 is on GND; GND and VCC get several.
  const int nailCount = options.Nails > 0
                            ? options.Nails
                            : std::min<int>(4096, static_cast<int>(probedNets.size()) + 12);
  std::vector<int> nailNet(static_cast<std::size_t>(std::max(0, nailCount)), -1);
  std::vector<std::vector<int>> netNails(netNames.size());
  if (!probedNets.empty()) {
    std::size_t next = 0;
    for (int k = 1; k <= nailCount; ++k) {
      int net;
      if (k == 12 || k % 17 == 5) {
        net = 0;
      } else if (k % 23 == 7) {
        net = 1;
      } else {
        net = probedNets[next++ % probedNets.size()];
      }
      if (!netPin[static_cast<std::size_t>(net)]) net = probedNets[0];
      nailNet[static_cast<std::size_t>(k - 1)] = net;
      netNails[static_cast<std::size_t>(net)].push_back(k);
    }
  }

  std::string text;
  text.reserve(static_cast<std::size_t>(pinTarget) * 40 + 200000);
  text += "Kerrow " + options.Title + ", seed " + std::to_string(options.Seed) + "\n";

  // Outline: a rectangle with rounded corners, walked once and closed.
  text += "<<format.asc>>\n";
  text += "X Y Radius\n";
  // Each edge starts at its corner (radius 2) and gets points in proportion
  // to its length; the last point closes the outline on the first.
  const int points = std::max(5, options.OutlinePoints);
  const int walk = points - 1;
  const double edgeLength[4] = {width, height, width, height};
  const double cornerX[4] = {0, width, width, 0};
  const double cornerY[4] = {0, 0, height, height};
  int perEdge[4] = {1, 1, 1, 1};
  int left = walk - 4;
  for (int e = 0; e < 4; ++e) {
    const int share = static_cast<int>((walk - 4) * edgeLength[e] / (2 * (width + height)));
    perEdge[e] += share;
    left -= share;
  }
  for (int e = 0; left > 0; e = (e + 1) % 4, --left) ++perEdge[e];
  for (int e = 0; e < 4; ++e) {
    const double dx = (cornerX[(e + 1) % 4] - cornerX[e]) / perEdge[e];
    const double dy = (cornerY[(e + 1) % 4] - cornerY[e]) / perEdge[e];
    for (int j = 0; j < perEdge[e]; ++j) {
      text += Number(cornerX[e] + j * dx) + " " + Number(cornerY[e] + j * dy) + " " +
              (j == 0 ? "2" : "0") + "\n";
    }
  }
  text += "0 0 2\n";

  text += "<<nails.asc>>\n";
  text += "Nail X Y Size Wire Side Channel Net\n";
  for (int k = 1; k <= nailCount; ++k) {
    const int net = nailNet[static_cast<std::size_t>(k - 1)];
    const Pin* at = net >= 0 ? netPin[static_cast<std::size_t>(net)] : nullptr;
    const double x = at ? at->X + 0.5 * (k % 3) : margin;
    const double y = at ? at->Y + 0.5 * ((k / 3) % 3) : margin;
    const bool topSide = k % 5 == 0;  // most nails probe from below
    text += "$" + std::to_string(k) + " " + Number(x) + " " + Number(y) + " " +
            (k % 4 == 0 ? "75" : "100") + " W" + std::to_string(k) + " " +
            (topSide ? "(T)" : "(B)") + " #" + std::to_string(1000 + k) + " " +
            (net >= 0 ? netNames[static_cast<std::size_t>(net)] : std::string("NC")) + "\n";
  }
  // The line before the pins header is never read as a nail.
  text += "* end of nails\n";

  text += "<<pins.asc>>\n";
  text += "Part Pin Name X Y Layer Net Nails\n";
  for (const Part& part : parts) {
    text += "Part " + part.Name + (part.Top ? " (T)\n" : " (B)\n");
    for (std::size_t p = 0; p < part.Pins.size(); ++p) {
      const Pin& pin = part.Pins[p];
      const auto net = static_cast<std::size_t>(std::max(0, pin.Net));
      std::string nails;
      const auto& list = netNails[net];
      for (std::size_t j = 0; j < list.size() && j < 3; ++j) {
        if (j) nails += ",";
        nails += std::to_string(list[j]);
      }
      if (nails.empty()) nails = "0";
      text += std::to_string(p + 1) + " " + pin.Name + " " + Number(pin.X) + " " + Number(pin.Y) +
              " " + (part.PinCount <= 3 ? "1" : "0") + " " + netNames[net] + " " + nails + "\n";
    }
  }
  return text;
}

}  // namespace kerrow::boardgen
