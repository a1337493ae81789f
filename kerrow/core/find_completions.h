#pragma once
// The names the find boxes offer while the operator types: every board name
// a box takes, each once, in natural order (R2 before R10), so that a list
// filtered down to the entries containing the typed text reads in the order
// the board's own labels count.
#include <QString>
#include <QStringList>

namespace kerrow {

struct BoardData;

// Natural order: runs of digits compare by their value, everything else by
// character with ASCII letter case ignored; ties fall back to the plain
// texts, so the order is total and stable between runs.
bool NaturalLess(const QString& a, const QString& b);

// Find Nail (By Nail Number) and Find Net (By Nail Number): the nails' numbers.
QStringList NailNumberCompletions(const BoardData& board);
// Find Nail (By Net Name): the nails' net names.
QStringList NailNetCompletions(const BoardData& board);
// Find Net (By Net Name): the pins' net names, which that search matches.
QStringList PinNetCompletions(const BoardData& board);
// Find Component Part: the part names.
QStringList PartCompletions(const BoardData& board);
// Find Component Pin: the part names, then PART.NUMBER and PART.NAME of
// every pin (a name that is its number once).
QStringList PinCompletions(const BoardData& board);

}  // namespace kerrow

// The window library's names for them, from before they moved here.
namespace kerrow::ui {
using kerrow::NailNetCompletions;
using kerrow::NailNumberCompletions;
using kerrow::NaturalLess;
using kerrow::PartCompletions;
using kerrow::PinCompletions;
using kerrow::PinNetCompletions;
}  // namespace kerrow::ui
