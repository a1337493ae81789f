#pragma once
// The texts of the repair list and the locator in both languages. They live
// beside the fixed slot table rather than in it: the slots keep their
// numbers and columns exactly.
#include <QString>

namespace kerrow {

enum class RepairText {
  OpenRepairList,      // File menu item
  PasteRepairList,     // File menu item
  RepairListPanel,     // View menu item and the panel's name
  NextRepairItem,      // View menu item
  PreviousRepairItem,  // View menu item
  RepairItemDone,      // View menu item
  Locator,             // View menu item
  DoneTitle,           // "%1 of %2 done"
  ColumnLine,
  ColumnText,
  ColumnResolved,
  ColumnSide,
  ColumnDone,
  NotOnBoard,
  KindPin,
  KindPart,
  KindNet,
  KindNail,
  OpenDialogFilter,
  CannotLoad,  // "%1": the file
  CannotOpen,  // reasons after CannotLoad
  NotText,
  OutOfMemory,
  Truncated,  // "%1": the item cap
  CutLines,   // "%1": the byte cap, "%2": the lines
  NoBoard,
  NoClipboardText,
  SaveFailed,  // "%1": the error
  NoItems,
  RecordsDropped,  // "%1": the progress file, "%2": the records kept, "%3": those removed
};

// The text in language 0 (English) or 1 (Chinese); any other is English.
QString RepairTextOf(int language, RepairText id);

}  // namespace kerrow
