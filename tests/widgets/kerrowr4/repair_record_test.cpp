// KerrowR4's Done ticks become records as Kerrow's do: the serial scanned
// into the repair panel, the operator and the note, the six actions on
// Ctrl+1 to Ctrl+6 (no command of KerrowR4 takes a digit), un-ticking as a
// correction; and View > Failure Map with Failures by Part on a .brd board,
// whose design is its content whatever its file is called.
#include <QCheckBox>
#include <QDateEdit>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>

#include "brd_repair_board.h"
#include "canvas/picture_export.h"
#include "record_database.h"
#include "repair_recorder.h"
#include "repair_session.h"
#include "ui_fixture.h"

namespace kerrowr4_ui_test {
namespace {

using kerrow::record::ActionCode;
using kerrow::record::RepairRecord;

class R4RecordTest : public R4UiTest {
 protected:
  void SetUp() override {
    R4UiTest::SetUp();
    kerrowr4::ui::BrdRepairBoard& board = form->RepairBoard();
    board.MessageSeam = [this](const QString& text) { messages << text; };
    board.OpenSeam = [this](const QString&, const QString&) {
      return QString::fromStdString(report);
    };
    board.ConfirmSeam = [](const QString&) { return true; };
    kerrow::record::QueueOptions options;
    options.LocalPath = dir.filePath("record.sqlite");
    R().SetOptions(options);
  }
  kerrow::ui::RepairRecorder& R() { return *form->Recorder; }
  kerrow::ui::RepairSession& Repair() { return *form->Repair; }
  void Scan(const QString& serial) {
    R().SerialEdit->setFocus();
    R().SerialEdit->clear();
    QTest::keyClicks(R().SerialEdit, serial);
    QTest::keyClick(R().SerialEdit, Qt::Key_Return);
    form->Memo1->setFocus();
  }
  std::vector<RepairRecord> Stored() {
    kerrow::record::RecordDatabase db;
    kerrow::record::DatabaseAddress address;
    address.Path = dir.filePath("record.sqlite");
    std::vector<RepairRecord> records;
    EXPECT_TRUE(db.OpenForReading(address).Ok());
    db.ForEachRecord({}, [&records](const RepairRecord& r) { records.push_back(r); });
    return records;
  }

  std::string report;
  QStringList messages;
};

TEST_F(R4RecordTest, DoneTicksBecomeRecordsWithSerialOperatorNoteAndAction) {
  const std::string board = OpenSmallBoard();
  report = Write("ict.txt", "u1.2 open\nR2 missing\n");
  Key(Qt::Key_T, Qt::ControlModifier);
  ASSERT_EQ(Repair().List().Size(), 2);
  Scan("  SN-0042 ");
  EXPECT_EQ(R().Serial(), "SN-0042");
  R().OperatorEdit->setText("ann");
  R().NoteEdit->setText("cold joint");

  Key(Qt::Key_F3);
  ASSERT_EQ(Repair().Shown(), 0);
  const QStringList memo = MemoLines();
  const kerrowr4::BrdViewState before = View();
  Key(Qt::Key_2, Qt::ControlModifier);  // RESOLDERED
  EXPECT_TRUE(Repair().List().Done(0));
  // A chord of KerrowR4's window: no search, turn or zoom ran.
  EXPECT_EQ(MemoLines(), memo);
  EXPECT_EQ(View().ViewSide, before.ViewSide);
  EXPECT_EQ(View().Scale, before.Scale);
  EXPECT_EQ(View().RotateStep, before.RotateStep);

  Key(Qt::Key_F3);
  ASSERT_EQ(Repair().Shown(), 1);
  Key(Qt::Key_K, Qt::ControlModifier);  // plain Done: OTHER
  Key(Qt::Key_K, Qt::ControlModifier);  // un-ticked: a correction
  EXPECT_FALSE(Repair().List().Done(1));
  Repair().ShowItem(0);
  Key(Qt::Key_5, Qt::ControlModifier);  // another action: the first withdrawn
  EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

  const std::vector<RepairRecord> records = Stored();
  ASSERT_EQ(records.size(), 5u);
  // Records of one millisecond come in no fixed order: each is found by
  // what it says.
  const auto find = [&records](const char* item, bool correction, ActionCode action) {
    for (const RepairRecord& r : records)
      if (r.ItemText == item && r.Corrects.isEmpty() != correction && r.Action == action) return r;
    ADD_FAILURE() << "no record of " << item;
    return RepairRecord();
  };
  const RepairRecord first = find("u1.2 open", false, ActionCode::Resoldered);
  EXPECT_EQ(first.Serial, "SN-0042");
  EXPECT_EQ(first.Operator, "ann");
  EXPECT_EQ(first.Note, "cold joint");
  EXPECT_EQ(first.BoardFile, "small.brd");
  // The design is the file's content, as for a .krw board.
  EXPECT_EQ(first.BoardHash, kerrow::record::FileHash(QString::fromStdString(board)));
  ASSERT_EQ(first.Elements.size(), 1u);
  EXPECT_EQ(first.Elements[0].Part, "U1");
  EXPECT_EQ(first.Elements[0].PinNumber, 2);
  EXPECT_EQ(first.Elements[0].Net, "VCC");
  // The note was for that Done only.
  const RepairRecord other = find("R2 missing", false, ActionCode::Other);
  EXPECT_TRUE(other.Note.isEmpty());
  EXPECT_EQ(find("R2 missing", true, ActionCode::Other).Corrects, other.Id);
  EXPECT_EQ(find("u1.2 open", true, ActionCode::Resoldered).Corrects, first.Id);
  EXPECT_EQ(find("u1.2 open", false, ActionCode::ProbeCleaned).Serial, "SN-0042");
  EXPECT_EQ(R().HistoryList->count(), 5);
}

// The scanner's Enter after a serial went on from the field to the window,
// where Enter repeats the last search: a search box opened over the panel.
TEST_F(R4RecordTest, EnterInTheRecordsFieldsStaysThere) {
  OpenSmallBoard();
  report = Write("ict.txt", "u1.2 open\n");
  Key(Qt::Key_T, Qt::ControlModifier);
  for (QLineEdit* field : {R().SerialEdit, R().OperatorEdit, R().NoteEdit}) {
    SCOPED_TRACE(field->objectName().toStdString());
    ModalScript script({Reject});
    script.Run([&] {
      field->setFocus();
      QTest::keyClicks(field, "SN-9");
      QTest::keyClick(field, Qt::Key_Return);
    });
    EXPECT_EQ(script.Seen(), 0);
  }
  EXPECT_EQ(R().Serial(), "SN-9");
  // The map's dates too.
  R().FailureMapItem->trigger();
  for (QWidget* field : std::initializer_list<QWidget*>{R().FromCheck, R().FromDate}) {
    SCOPED_TRACE(field->objectName().toStdString());
    R().FromCheck->setChecked(true);
    ModalScript script({Reject});
    script.Run([&] {
      field->setFocus();
      QTest::keyClick(field, Qt::Key_Return);
    });
    EXPECT_EQ(script.Seen(), 0);
  }
}

TEST_F(R4RecordTest, TheFailureMapAndItsListShowOnABrdBoardAndGoAgain) {
  const std::string board = OpenSmallBoard();
  report = Write("ict.txt", "u1.2 open\nR2 missing\n");
  Key(Qt::Key_T, Qt::ControlModifier);
  for (const char* serial : {"SN-1", "SN-2"}) {
    Scan(serial);
    Repair().ShowItem(0);
    Key(Qt::Key_1, Qt::ControlModifier);
  }
  ASSERT_EQ(Stored().size(), 2u);

  // The same content under another name is the same design.
  QFile::copy(QString::fromStdString(board), dir.filePath("renamed.brd"));
  OpenThroughSeam(Path("renamed.brd"));
  ASSERT_TRUE(form->Core().Loaded());
  const QImage off = form->PaintBox1->Image().copy();
  EXPECT_TRUE(form->View1->actions().contains(R().FailureMapItem));
  R().FailureMapItem->trigger();
  EXPECT_TRUE(R().FailureMapItem->isChecked());
  EXPECT_TRUE(R().ParetoPanel->isVisible());
  QTableWidget* list = R().ParetoList;
  ASSERT_EQ(list->rowCount(), 1);
  EXPECT_EQ(list->item(0, 0)->text(), "U1");
  EXPECT_EQ(list->item(0, 1)->text(), "2");
  EXPECT_EQ(list->item(0, 3)->text(), "REPLACED");
  ASSERT_NE(form->RepairBoard().FailureMap(), nullptr);
  EXPECT_EQ(form->RepairBoard().FailureMap()->Pins.at(1), 2);
  EXPECT_FALSE(form->PaintBox1->Image() == off);
  // An export says what the map counts.
  const QString caption = form->CurrentCaption().Lines.join('\n');
  EXPECT_TRUE(caption.contains("Failure map: 2 records in force, all dates; source: "))
      << caption.toStdString();

  // A row shows its part as a repair item is shown.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualRect(list->model()->index(0, 0)).center());
  EXPECT_TRUE(Board().Parts[0].Selected);
  EXPECT_TRUE(Panel(3).startsWith("U1: 2 records, 100.0% of all, mostly REPLACED"))
      << Panel(3).toStdString();

  R().FailureMapItem->trigger();
  EXPECT_FALSE(R().ParetoPanel->isVisible());
  EXPECT_EQ(form->RepairBoard().FailureMap(), nullptr);
  EXPECT_TRUE(form->CurrentCaption().Lines.filter("Failure map").isEmpty());
  EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

}  // namespace
}  // namespace kerrowr4_ui_test
