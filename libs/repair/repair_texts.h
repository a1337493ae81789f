#pragma once
// The texts of the repair list and the locator in both languages. They live
// beside the fixed slot table rather than in it: the slots keep their
// numbers and columns exactly.
#include <QString>

#include "repair_list.h"
#include "repair_report.h"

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
  SideTop,     // the side column, the words of the View menu's Top and Bottom
  SideBottom,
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
  NotOnBoardItem,  // "%1": the item's missing names, else its text
  MissingNames,    // "%1": the names, comma-separated
  ListClosed,      // status bar: another board was opened
  LastItem,        // status bar, after the item's text
  AllDone,         // status bar
  CloseKerrow,     // Esc with a list loaded
  ReportTitle,     // "%1": the report's file name, "%2": DoneTitle
  PastedList,      // the name of a list pasted as text
  TicksNotCarried,  // "%1": how many done marks were lost
};

// The text in language 0 (English) or 1 (Chinese); any other is English.
QString RepairTextOf(int language, RepairText id);

// Why a report from source (a file, "-" for pasted text) could not be loaded.
QString ReportProblemText(int language, const repair::ReportReadResult& read,
                          const QString& source);
// What the user is told once a list is loaded (no items, cut short, lines
// cut, done marks lost); empty when all went well.
QString ListLoadedNote(int language, const repair::RepairList& list);

}  // namespace kerrow
