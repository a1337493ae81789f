#include "board_json.h"

#include "platform/json_writer.h"
#include "section_readers.h"

namespace kerrow {

using platform::AppendJsonArray;
using platform::JsonObject;

std::string BoardJson(const BoardData& b) {
  std::string out;
  out.reserve(static_cast<std::size_t>(b.PinCount) * 160 + 4096);
  {
    JsonObject root(out);
    root.Int("OutlineCount", b.OutlineCount);
    root.Int("NailCount", b.NailCount);
    root.Int("PartLast", b.PartLast);
    root.Int("PinCount", b.PinCount);
    root.Float("MinPinSpacing", b.MinPinSpacing);
    root.Bool("PinsSectionFound", b.PinsSectionFound);
    root.Bool("NailsSectionFound", b.NailsSectionFound);
    // Only a file cut off inside a record has it: every other dump stays
    // as it always was.
    if (b.CutOff.Found()) root.String("CutOff", DescribeCutOff(b.CutOff));
    {
      JsonObject dropped(root.Key("Dropped"));
      dropped.Int("Outline", b.Dropped.Outline);
      dropped.Int("Nails", b.Dropped.Nails);
      dropped.Int("Parts", b.Dropped.Parts);
      dropped.Int("Pins", b.Dropped.Pins);
    }
    AppendJsonArray(root, "Outline", b.Outline, b.OutlineCount,
                    [](JsonObject& o, const OutlinePoint& p) {
                      o.Float("X", p.X);
                      o.Float("Y", p.Y);
                      o.Float("Radius", p.Radius);
                    });
    AppendJsonArray(root, "Nails", b.Nails, b.NailCount, [](JsonObject& o, const NailRecord& n) {
      o.BoardText("NetName", n.NetName);
      o.BoardText("Side", n.Side);
      o.Float("X", n.X);
      o.Float("Y", n.Y);
      o.Int("NailNumber", n.NailNumber);
      o.Int("Field7Value", n.Field7Value);
    });
    AppendJsonArray(root, "Parts", b.Parts, b.PartLast + 1, [](JsonObject& o, const PartRecord& p) {
      o.BoardText("Name", p.Name);
      o.BoardText("Side", p.Side);
      o.Float("MinX", p.MinX);
      o.Float("MaxX", p.MaxX);
      o.Float("MinY", p.MinY);
      o.Float("MaxY", p.MaxY);
    });
    AppendJsonArray(root, "Pins", b.Pins, b.PinCount, [](JsonObject& o, const PinRecord& p) {
      o.BoardText("PartName", p.PartName);
      o.BoardText("Side", p.Side);
      o.BoardText("PinName", p.PinName);
      o.BoardText("NetName", p.NetName);
      o.Float("X", p.X);
      o.Float("Y", p.Y);
      o.Int("PinNumber", p.PinNumber);
      o.Int("Field5Value", p.Field5Value);
      o.Int("NailNumber", p.NailNumber);
    });
  }
  out += '\n';
  return out;
}

}  // namespace kerrow
