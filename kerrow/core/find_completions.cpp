#include "find_completions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "board_data.h"
#include "platform/board_text.h"

namespace kerrow {

namespace {

bool IsDigit(QChar c) {
  return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A text's place in natural order as one plain string, so that sorting a
// full board's 110 000 pin names compares flat strings instead of walking
// both texts digit by digit at every comparison. Letters are folded to upper
// case; a run of digits becomes '0', its length without leading zeros, then
// those digits: no other character lies between the digits, so the run
// sorts against a letter as its digits would, and against another run by
// value.
std::u16string NaturalKey(const QString& text) {
  std::u16string key;
  key.reserve(static_cast<std::size_t>(text.size()) + 4);
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n;) {
    const QChar c = text[i];
    if (!IsDigit(c)) {
      const char16_t u = c.unicode();
      key.push_back(u >= u'a' && u <= u'z' ? static_cast<char16_t>(u - 32) : u);
      ++i;
      continue;
    }
    qsizetype end = i;
    while (end < n && IsDigit(text[end])) ++end;
    while (i < end && text[i] == QLatin1Char('0')) ++i;  // leading zeros
    key.push_back(u'0');
    key.push_back(static_cast<char16_t>(std::min<qsizetype>(end - i, 0xFFFF)));
    for (; i < end; ++i) key.push_back(text[i].unicode());
  }
  return key;
}

struct Sortable {
  std::u16string Key;
  QString Text;
  // Texts of one key (letter case, leading zeros) by their characters.
  bool operator<(const Sortable& other) const {
    return Key != other.Key ? Key < other.Key : Text < other.Text;
  }
};

// The non-empty names of count rows, each once, in natural order.
template <typename NameOf>
QStringList SortedNames(std::int32_t count, NameOf nameOf) {
  std::vector<Sortable> rows;
  rows.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (std::int32_t i = 0; i < count; ++i) {
    QString name = nameOf(static_cast<std::size_t>(i));
    if (name.isEmpty()) continue;
    rows.push_back({NaturalKey(name), std::move(name)});
  }
  std::sort(rows.begin(), rows.end());
  QStringList list;
  list.reserve(static_cast<qsizetype>(rows.size()));
  for (Sortable& row : rows)  // a name's rows lie side by side now
    if (list.isEmpty() || list.constLast() != row.Text) list.append(std::move(row.Text));
  return list;
}

std::int32_t Rows(std::int32_t count, int capacity) {
  return std::clamp(count, 0, capacity);
}

}  // namespace

bool NaturalLess(const QString& a, const QString& b) {
  return Sortable{NaturalKey(a), a} < Sortable{NaturalKey(b), b};
}

QStringList NailNumberCompletions(const BoardData& b) {
  return SortedNames(Rows(b.NailCount, kNailCapacity), [&b](std::size_t i) {
    const std::int32_t n = b.Nails[i].NailNumber;
    return n > 0 ? QString::number(n) : QString();
  });
}

QStringList NailNetCompletions(const BoardData& b) {
  return SortedNames(Rows(b.NailCount, kNailCapacity),
                     [&b](std::size_t i) { return platform::BoardText(b.Nails[i].NetName); });
}

QStringList PinNetCompletions(const BoardData& b) {
  return SortedNames(Rows(b.PinCount, kPinCapacity),
                     [&b](std::size_t i) { return platform::BoardText(b.Pins[i].NetName); });
}

QStringList PartCompletions(const BoardData& b) {
  return SortedNames(Rows(b.PartLast + 1, kPartCapacity),
                     [&b](std::size_t i) { return platform::BoardText(b.Parts[i].Name); });
}

QStringList PinCompletions(const BoardData& b) {
  const std::int32_t pins = Rows(b.PinCount, kPinCapacity);
  // Two entries per pin, its number and its name; a name that is the number
  // comes out once.
  QStringList pinKeys = SortedNames(pins * 2, [&b](std::size_t i) {
    const PinRecord& pin = b.Pins[i / 2];
    const QString part = platform::BoardText(pin.PartName) + QLatin1Char('.');
    if (i % 2 == 0) return part + QString::number(pin.PinNumber);
    return pin.PinName.empty() ? QString() : part + platform::BoardText(pin.PinName);
  });
  return PartCompletions(b) + pinKeys;
}

}  // namespace kerrow
