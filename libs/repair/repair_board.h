#pragma once
// The open board as a repair list needs it, whichever viewer holds it, and
// the list's texts that need no window. A viewer gives the list an adapter
// of its own; the window adds what only a window does (the locator, the
// panel beside the picture).
#include <QString>
#include <string>

#include "repair_list.h"
#include "repair_report.h"
#include "repair_resolver.h"

namespace kerrow::repair {

class RepairBoard {
 public:
  virtual ~RepairBoard() = default;
  // A board is open and shown: a list can be matched against it.
  virtual bool HasBoard() const = 0;
  // The board file a report's progress is kept for (absolute, links resolved).
  virtual std::string BoardFile() const = 0;
  // The open board's lookups, built when first needed after the board was read.
  virtual const BoardIndex& Index() = 0;
  // An element's name as board bytes ("U1.10", "GND", "47").
  virtual std::string ElementLabel(const RepairElement& e) const = 0;
  virtual BoardSide ItemSide(const RepairItem& item) const = 0;
  // Marks the item, turns to its side and map, zooms onto it and draws,
  // with status the status text; for an item that is not on this board:
  // marks cleared, the board fitted and drawn, and false.
  virtual bool ShowItem(const RepairItem& item, const QString& status) = 0;
  // Forgets the marks of an item on show and draws again, if one is.
  virtual void ForgetItem() = 0;
};

// The file a board was opened from as a report's progress is kept for it:
// the file itself however it was named (links resolved), else absolute.
std::string ProgressBoardFile(const QString& path);

// What the status bar says while item i of list is shown: its text and its
// missing names (missingNames: "%1" for them), or, for an item not on the
// board, notOnBoard with "%1" its missing names or its text.
QString ItemStatusText(const RepairList& list, int i, const QString& notOnBoard,
                       const QString& missingNames);

}  // namespace kerrow::repair
