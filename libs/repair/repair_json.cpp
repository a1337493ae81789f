#include "repair_json.h"

#include <QString>

#include "platform/json_writer.h"

namespace kerrow::repair {
namespace {

using platform::AppendJsonString;
using platform::JsonObject;

// Report text as it reads (ReportText), every character past ASCII written
// as a \u escape of its UTF-16 code units: the JSON stays ASCII, and a
// UTF-8 or Big5 report reads back as the window shows it.
void AppendReportText(std::string& out, const RepairReport& report, std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  const QString text = ReportText(report, bytes);
  std::string ascii;
  out += '"';
  for (const QChar ch : text) {
    const char16_t u = ch.unicode();
    if (u < 0x7F) {
      ascii.assign(1, static_cast<char>(u));
      std::string quoted;
      AppendJsonString(quoted, ascii);
      out.append(quoted, 1, quoted.size() - 2);
    } else {
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(u >> shift) & 0xF];
    }
  }
  out += '"';
}

void AppendElement(std::string& out, const BoardRows& board, const BoardIndex& index,
                   const RepairReport& report, const RepairItem& item, const RepairElement& e) {
  JsonObject o(out);
  const auto row = static_cast<std::size_t>(e.Row);
  static const char* const kKindNames[] = {"pin", "part", "net", "nail"};
  o.String("kind", kKindNames[static_cast<int>(e.Kind)]);
  AppendReportText(o.Key("token"), report, item.Token(static_cast<std::size_t>(e.Token)));
  switch (e.Kind) {
    case ElementKind::Pin: {
      const PinRow& pin = board.Pins[row];
      o.String("part", pin.PartName);
      o.Int("pin", pin.PinNumber);
      o.String("name", pin.PinName);
      o.String("side", pin.Side);
      o.Float("x", pin.X);
      o.Float("y", pin.Y);
      break;
    }
    case ElementKind::Part: {
      const PartRow& part = board.Parts[row];
      o.String("part", part.Name);
      o.String("side", part.Side);
      // The centre of the stored extents; a part without pins keeps its
      // header's inverted extents and has none. Halved in double so two
      // large extents cannot overflow to infinity.
      if (part.MinX <= part.MaxX && part.MinY <= part.MaxY) {
        o.Float("x", static_cast<float>((double{part.MinX} + part.MaxX) / 2));
        o.Float("y", static_cast<float>((double{part.MinY} + part.MaxY) / 2));
      } else {
        o.Key("x") += "null";
        o.Key("y") += "null";
      }
      break;
    }
    case ElementKind::Net: {
      const NetInfo& net = index.Nets()[row];
      o.String("net", net.Name);
      o.Int("pins", net.Pins);
      o.Int("nails", net.Nails);
      break;
    }
    case ElementKind::Nail: {
      const NailRow& nail = board.Nails[row];
      o.Int("nail", nail.NailNumber);
      o.String("side", nail.Side);
      o.String("net", nail.NetName);
      o.Float("x", nail.X);
      o.Float("y", nail.Y);
      break;
    }
  }
}

}  // namespace

std::string RepairListJson(const BoardRows& board, const BoardIndex& index,
                           const RepairReport& report) {
  std::string out;
  {
    JsonObject root(out);
    std::string& items = root.Key("items");
    items += '[';
    for (std::size_t i = 0; i < report.Items.size(); ++i) {
      const RepairItem& item = report.Items[i];
      if (i) out += ',';
      JsonObject o(out);
      o.Int("line", item.Line);
      AppendReportText(o.Key("text"), report, item.Text);
      std::string& elements = o.Key("elements");
      elements += '[';
      for (std::size_t k = 0; k < item.Elements.size(); ++k) {
        if (k) out += ',';
        AppendElement(out, board, index, report, item, item.Elements[k]);
      }
      out += ']';
      std::string& unresolved = o.Key("unresolved");
      unresolved += '[';
      for (std::size_t k = 0; k < item.Unresolved.size(); ++k) {
        if (k) out += ',';
        AppendReportText(out, report, item.Token(static_cast<std::size_t>(item.Unresolved[k])));
      }
      out += ']';
      std::string& missing = o.Key("missing");
      missing += '[';
      for (std::size_t k = 0; k < item.Missing.size(); ++k) {
        if (k) out += ',';
        AppendReportText(out, report, item.Span(item.Missing[k]));
      }
      out += ']';
    }
    out += ']';
    if (report.Truncated) root.Bool("truncated", true);
  }
  out += '\n';
  return out;
}

}  // namespace kerrow::repair
