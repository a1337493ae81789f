// A made-up repair history of one board's design, for pictures and the
// real-window tests: COUNT records in a station's record file, on serials of
// their own, with a few parts failing far more often than the rest (as on a
// real line) and each part's usual action. The same seed gives the same
// history.
//   record_history --local FILE.sqlite --board BOARD.krw [--count N] [--seed S]
#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "board_data.h"
#include "platform/board_text.h"
#include "record_database.h"
#include "section_readers.h"
#include "tool_options.h"

using namespace kerrow;
using namespace kerrow::record;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  auto value = [&args](const char* name, const QString& fallback = {}) {
    return kerrow::test::OptionValue(args, name, fallback);
  };
  const QString local = value("--local"), boardPath = value("--board");
  const int count = value("--count", QStringLiteral("300")).toInt();
  const auto seed = static_cast<std::uint32_t>(value("--seed", QStringLiteral("7")).toUInt());
  if (local.isEmpty() || boardPath.isEmpty() || count <= 0) {
    std::fprintf(stderr, "usage: record_history --local FILE --board BOARD.krw [--count N] [--seed S]\n");
    return 2;
  }
  auto board = std::make_unique<BoardData>();
  ViewState view;
  ReadNailsSection(boardPath.toStdString(), *board);
  ReadPinsSection(boardPath.toStdString(), *board, view);
  const int parts = board->PartLast + 1;
  if (parts <= 0) {
    std::fprintf(stderr, "record_history: no parts in %s\n", qPrintable(boardPath));
    return 1;
  }
  std::mt19937 random(seed);
  // Parts in a shuffled order, the k-th of them failing about 1/(k+1)^1.3
  // as often as the first.
  std::vector<int> order(static_cast<std::size_t>(parts));
  for (int i = 0; i < parts; ++i) order[static_cast<std::size_t>(i)] = i;
  std::shuffle(order.begin(), order.end(), random);
  std::vector<double> weights;
  for (int k = 0; k < parts; ++k) weights.push_back(1.0 / std::pow(k + 1.0, 1.3));
  std::discrete_distribution<int> pickPart(weights.begin(), weights.end());
  std::uniform_real_distribution<double> unit(0, 1);

  const QString design = FileHash(boardPath);
  std::vector<RepairRecord> records;
  for (int n = 0; n < count; ++n) {
    const int row = order[static_cast<std::size_t>(pickPart(random))];
    const PartRecord& part = board->Parts[static_cast<std::size_t>(row)];
    RepairRecord r;
    r.Id = NewRecordId();
    r.RecordedAt = NowUtc();
    r.Serial = QStringLiteral("SN-%1").arg(10000 + n);
    r.BoardFile = QStringLiteral("demo.krw");
    r.BoardHash = design;
    r.ReportFile = QStringLiteral("report.txt");
    r.ReportHash = QStringLiteral("made-up");
    r.Station = QStringLiteral("station-1");
    r.Operator = QStringLiteral("op");
    // Each part has its usual action, and now and then another.
    r.Action = static_cast<ActionCode>(unit(random) < 0.7 ? row % 4 : (row + n) % kActionCodeCount);
    std::vector<int> pins;
    for (int i = 0; i < board->PinCount; ++i)
      if (board->Pins[static_cast<std::size_t>(i)].PartName == part.Name) pins.push_back(i);
    if (pins.empty() || unit(random) < 0.3) {
      r.ItemText = platform::BoardText(part.Name);
      r.Elements.push_back({repair::ElementKind::Part, platform::BoardText(part.Name), 0, {}, {}, 0});
    } else {
      const PinRecord& pin = board->Pins[static_cast<std::size_t>(
          pins[static_cast<std::size_t>(random() % pins.size())])];
      r.ItemText = QStringLiteral("OPEN %1.%2").arg(platform::BoardText(pin.PartName)).arg(pin.PinNumber);
      r.Elements.push_back({repair::ElementKind::Pin, platform::BoardText(pin.PartName),
                            pin.PinNumber, platform::BoardText(pin.PinName),
                            platform::BoardText(pin.NetName), pin.NailNumber});
      if (pin.NailNumber > 0 && unit(random) < 0.3)
        r.Elements.push_back({repair::ElementKind::Nail, {}, 0, {},
                              platform::BoardText(pin.NetName), pin.NailNumber});
    }
    records.push_back(std::move(r));
  }
  RecordDatabase db;
  DatabaseAddress address;
  address.Path = local;
  DbResult result = db.Open(address);
  if (result.Ok()) result = db.Append(records, false);
  if (!result.Ok()) {
    std::fprintf(stderr, "record_history: %s\n", qPrintable(result.Message));
    return 1;
  }
  std::printf("%d records of design %s\n", count, qPrintable(design.left(12)));
  return 0;
}
