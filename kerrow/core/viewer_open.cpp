// The open path: the checks on a chosen path, the section readers with a
// loading window around each, the initial-state file, the CAD branch
// (GenCAD, IPC-D-356, ODB++ archives and folders, the step chooser,
// proposed probes); and the caption of a picture.
#include <QFile>
#include <QFileInfo>
#include <set>

#include "board_file_check.h"
#include "board_renderer.h"
#include "cad_import.h"
#include "cad_source.h"
#include "cad_text.h"
#include "canvas/export_service.h"
#include "canvas/export_texts.h"
#include "colour/shape_signs.h"
#include "initial_state_port.h"
#include "krw_from_cad.h"
#include "platform/board_text.h"
#include "platform/file_bytes.h"
#include "repair_show.h"
#include "search_marks.h"
#include "section_readers.h"
#include "viewer_core.h"

namespace kerrow {

namespace {

// Boards Kerrow opens: its own, and CAD data it reads directly.
const char kKrwFilter[] =
    "Boards (*.krw *.cad *.gcd *.ipc *.356 *.d356 *.tgz *.tar.gz *.tar *.zip);;All files (*)";

// Far larger than any CAD file of a board the tables hold; a bigger file is
// not read twice to be told apart.
constexpr qint64 kLargestCadFile = 256 << 20;

// Why a chosen path cannot be opened, empty when it can.
QString UnreadableReason(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return QString("The board file \"%1\" does not exist.").arg(path);
  if (info.isDir()) return QString("\"%1\" is a folder, not a board file.").arg(path);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QString("The board file \"%1\" cannot be read: %2.").arg(path, file.errorString());
  return QString();
}

// Why a file is no board, empty when it is one: a file in which the
// readers find none of the three section headers would open as an empty
// board and leave the previous board's section flags behind. bytes: the
// whole file; its start decides first, as a look at a file's start does.
QString NotABoardReason(const QString& path, std::string_view bytes) {
  BoardFileKind kind = ClassifyBoardFile(bytes.substr(0, kBoardStartBytes));
  if (kind != BoardFileKind::Krw && bytes.size() > kBoardStartBytes)
    kind = ClassifyBoardFile(bytes);
  switch (kind) {
    case BoardFileKind::Krw:
      return QString();
    case BoardFileKind::Empty:
      return QString("The file \"%1\" is empty: it is not a Kerrow board file.").arg(path);
    case BoardFileKind::Plain:
      return QString(
                 "The file \"%1\" holds a board text that is not scrambled: it is not a Kerrow "
                 "board file (krwtool encode makes one of it).")
          .arg(path);
    case BoardFileKind::Other:
      break;
  }
  return QString("The file \"%1\" is not a Kerrow board file: it holds no board section.")
      .arg(path);
}

// GenCAD, IPC-D-356 or an ODB++ archive by content.
bool IsCadBytes(std::string_view bytes) {
  return bytes.size() <= static_cast<std::size_t>(kLargestCadFile) &&
         odb::DetectCadBytes(bytes) != odb::CadKind::None;
}

// A file named as CAD data that is neither format is refused by the CAD
// path, in the CAD words ("neither GenCAD ... nor IPC-D-356"), not told
// that it is no Kerrow board file. The name never picks the reader.
bool NamedAsCad(const QFileInfo& info) {
  static const char* const kCadSuffixes[] = {"cad", "gcd", "gencad", "ipc", "356", "d356"};
  const QString suffix = info.suffix().toLower();
  for (const char* known : kCadSuffixes)
    if (suffix == QLatin1String(known)) return true;
  return false;
}

// Status panel 2's word that the file looks cut off, in the window's
// language.
QString CutOffText(int language, const CutOffRecord& cut) {
  if (language != kLanguageChinese)
    return QString::fromStdString(DescribeCutOff(CutOffRecords{{}, {}, cut}));
  const std::string_view kind = cut.Kind;
  const char* const what = kind == "pin line"      ? u8"腳位資料"
                           : kind == "part header" ? u8"零件標頭"
                           : kind == "nail line"   ? u8"針點資料"
                                                   : u8"外框點";
  return QString::fromUtf8(u8"板檔似乎被截斷：最後一行（第 %1 行）只有 %2 個欄位，%3需要 %4 個。")
      .arg(cut.Line)
      .arg(cut.Fields)
      .arg(QString::fromUtf8(what))
      .arg(cut.Needed);
}

// While shapes are on, a key shows its entry's shape beside the colour, as
// the marks draw both.
QString KeySign(const KerrowState& s, std::int32_t entry) {
  return s.Marks.Shapes ? colour::EntrySign(entry) : QString();
}

}  // namespace

bool IsCadBoardFile(const QString& path) {
  if (odb::IsCadBoardFile(path.toStdString())) return true;
  const QFileInfo info(path);
  return info.isFile() && NamedAsCad(info);
}

QString WithProposedProbesNote(const QString& panel2, int language) {
  const QString note = language == kLanguageChinese
                           ? QString::fromUtf8("建議探針：針位不在檔案中")
                           : QString("Proposed probes: nails not in the file");
  return panel2.trimmed().isEmpty() ? note : panel2 + "   " + note;
}

void ViewerCore::Open() {
  if (!seams_.OpenDialog) return;
  OpenBoardFile(seams_.OpenDialog(state_->Texts[kTextOpen], kKrwFilter));
}

bool ViewerCore::OpenBoardFile(const QString& path) {
  if (path.isEmpty()) return false;
  KerrowState& s = *state_;
  // An unpacked ODB++ job is a folder.
  if (QFileInfo(path).isDir() && odb::IsOdbFolder(path.toStdString()))
    return OpenCadBoard(path, std::string(), true);
  // A path that cannot be read leaves the window as it was.
  const QString reason = UnreadableReason(path);
  if (!reason.isEmpty()) {
    Tell(reason);
    return false;
  }
  // Used as chosen (no upper-casing): file systems here are case-sensitive.
  const std::string filePath = path.toStdString();  // UTF-8 up to where a file opens
  LoadingHooks loading;
  loading.Open = [this](LoadingSection section) {
    const int slot = section == LoadingSection::Outline ? kTextReadForData
                     : section == LoadingSection::Nails ? kTextReadNalData
                                                        : kTextReadPinData;
    if (hooks_.LoadingOpened) hooks_.LoadingOpened(slot);
  };
  loading.Close = [this] {
    if (hooks_.LoadingClosed) hooks_.LoadingClosed();
  };
  // Only a regular file can be read ahead: what a check took from a pipe
  // would never reach the readers, so a board that arrives through one is
  // left to them (no CAD data, no check).
  if (!QFileInfo(path).isFile()) {
    BeginOpening(path);
    ReadOutlineSection(filePath, s.Board, loading);
    ReadNailsSection(filePath, s.Board, loading);
    ReadPinsSection(filePath, s.Board, s.View, loading);
    FinishOpening(filePath, QString::fromStdString(DescribeDroppedRows(s.Board.Dropped)));
    return true;
  }
  // The file is read once; the checks and the readers take its bytes.
  std::string bytes, error;
  if (platform::ReadFileBytes(filePath, bytes, error) != platform::FileReadResult::Ok) {
    Tell(QString::fromStdString(error));
    return false;
  }
  // GenCAD and IPC-D-356 files and ODB++ archives, known by their content;
  // a file named as CAD data is refused in the CAD words.
  if (IsCadBytes(bytes) || NamedAsCad(QFileInfo(path))) return OpenCadBoard(path, bytes, false);
  // A file that is no board leaves the window as a cancelled dialog does.
  const QString notABoard = NotABoardReason(path, bytes);
  if (!notABoard.isEmpty()) {
    Tell(notABoard);
    return false;
  }
  BeginOpening(path);
  ReadOutlineSectionFromBytes(bytes, s.Board, loading);
  ReadNailsSectionFromBytes(bytes, s.Board, loading);
  ReadPinsSectionFromBytes(bytes, s.Board, s.View, loading);
  FinishOpening(filePath, QString::fromStdString(DescribeDroppedRows(s.Board.Dropped)));
  return true;
}

void ViewerCore::BeginOpening(const QString& path) {
  KerrowState& s = *state_;
  if (hooks_.OpeningBegins) hooks_.OpeningBegins(path);
  openFileName_ = path;
  ProposedProbeCount = 0;
  ClearSelection(s.Board, s.Search, s.Checks);
  Changed();
}

void ViewerCore::FinishOpening(const std::string& filePath, const QString& boardMessage) {
  KerrowState& s = *state_;
  // The initial state. A bad value is told after the board shows.
  const std::string stateMessage = ReadInitialStateFor(filePath, s.View);

  // The side buttons and the map the board opens on.
  SetSideButtons(s);
  ShowMap(OpeningMapKind(s));
  SyncDragBase();
  Changed();
  repairBoard_->BoardRead();
  if (hooks_.BoardOpened) hooks_.BoardOpened();
  // Read as the file rules say, but not in silence.
  if (const CutOffRecord* cut = s.Board.CutOff.Found()) {
    s.StatusPanels[2] = CutOffText(s.Texts.CurrentLanguage, *cut);
    Changed();
  }

  // Told once, after the board is shown.
  QString told;
  if (!stateMessage.empty()) told = QString::fromStdString(stateMessage);
  if (!boardMessage.isEmpty()) {
    if (!told.isEmpty()) told += "\n\n";
    told += boardMessage;
  }
  if (!told.isEmpty()) {
    if (hooks_.BeforeTell) hooks_.BeforeTell();
    Tell(told);
  }
}

void ViewerCore::SaveInitialState() {
  const KerrowState& s = *state_;
  if (!s.View.BoardShown) return;
  if (!WriteInitialStateFor(openFileName_.toStdString(), s.View)) Tell("Set Initial Fail !!");
}

void ViewerCore::ProposeProbesChanged() {
  // The choice holds for the boards opened from now on; a CAD board on show
  // is read again with it.
  if (!state_->View.BoardShown || openFileName_.isEmpty()) return;
  if (IsCadBoardFile(openFileName_)) OpenBoardFile(openFileName_);
}

// The file is read whole into a neutral board, checked against the tables,
// and only then does it replace the board on show: a file that cannot be
// read, or does not fit, leaves everything as it was.
bool ViewerCore::OpenCadBoard(const QString& path, const std::string& bytes, bool folder) {
  KerrowState& s = *state_;
  cad::CadBoard board;
  std::string problem;
  // A folder's initial-state file sits beside it (job/ -> job.set), never
  // inside it.
  QString shownPath = path;
  while (folder && shownPath.size() > 1 && shownPath.endsWith('/')) shownPath.chop(1);
  const std::string filePath = shownPath.toStdString();
  odb::OdbOptions options;
  // A job of several steps: the operator picks one, unless the board on
  // show is this job read again (Propose a Probe on Every Net).
  const std::vector<std::string> steps = folder ? odb::OdbStepsOfFolder(filePath)
                                         : odb::DetectCadBytes(bytes) == odb::CadKind::OdbArchive
                                             ? odb::OdbStepsOf(bytes)
                                             : std::vector<std::string>();
  if (steps.size() > 1 && seams_.ChooseStep) {
    const bool again = s.View.BoardShown && shownPath == openFileName_ && !odbStep_.isEmpty();
    if (again) {
      options.Step = odbStep_.toStdString();
    } else {
      QStringList names;
      int offered = 0;
      for (const std::string& step : steps) {
        if (cad::detail::EqualsNoCase(step, "pcb")) offered = static_cast<int>(names.size());
        names << QString::fromStdString(step);
      }
      const std::optional<QString> chosen = seams_.ChooseStep(names, offered);
      if (!chosen) return false;  // cancelled: the board on show stays
      options.Step = chosen->toStdString();
    }
  }
  if (folder) {
    if (!odb::ReadOdbFolderBoard(filePath, options, board, problem)) {
      Tell(QString("The folder \"%1\" cannot be opened as a board: %2.")
               .arg(shownPath, QString::fromStdString(problem)));
      return false;
    }
  } else if (!odb::ReadCadBytes(bytes, options, board, problem)) {
    Tell(QString("The file \"%1\" cannot be opened as a board: %2.")
             .arg(path, QString::fromStdString(problem)));
    return false;
  }
  if (ProposeProbes) cad::ProposeProbes(board);
  const std::string capacity = cad::CapacityProblem(board);
  if (!capacity.empty()) {
    Tell(QString("The file \"%1\" cannot be opened: %2")
             .arg(shownPath, QString::fromStdString(capacity)));
    return false;
  }

  BeginOpening(shownPath);
  odbStep_ = QString::fromStdString(options.Step);
  cad::FillBoardData(board, s.Board, s.View);
  ProposedProbeCount = static_cast<int>(board.ProposedCount());
  QString told;
  for (const std::string& w : board.Warnings) {
    if (!told.isEmpty()) told += '\n';
    told += QString::fromStdString(w);
  }
  if (!told.isEmpty())
    told = QString("The file \"%1\" was read past these problems:\n%2").arg(shownPath, told);
  FinishOpening(filePath, told);
  return true;
}

std::array<QString, 3> ViewerCore::StatusTexts() const {
  return {StatusText(0), StatusText(1), StatusText(2)};
}

canvas::PictureCaption ViewerCore::Caption(const std::array<QString, 3>& statusTexts,
                                           const repair::RepairItem* shownRepairItem) {
  using canvas::ExportText;
  using canvas::ExportTextOf;
  const KerrowState& s = *state_;
  canvas::PictureCaption caption;
  caption.FileName = QFileInfo(openFileName_).fileName();
  caption.DateTime = canvas::CaptionDateTime();
  for (const QString& text : statusTexts)
    if (!text.isEmpty()) caption.Lines << text;
  std::set<int> entries;
  for (int i = 0; i < s.Search.NetMarkCount && i < kNetMarkCapacity; ++i)
    entries.insert(s.Search.NetMarkList[static_cast<std::size_t>(i)].Entry);
  for (int entry : entries) {
    const QString text =
        entry >= 0 && entry < 3 ? LastEntries[static_cast<size_t>(entry)] : QString();
    caption.Keys.push_back(
        {NetEntryColor(s, entry),
         ExportTextOf(s.Texts.CurrentLanguage, ExportText::NetKey).arg(entry + 1).arg(text),
         KeySign(s, entry)});
  }
  // A repair item shown marks its nets in the same colours, by entry.
  if (shownRepairItem && s.Search.Repair.Shown) {
    const std::vector<std::int32_t> nets = RepairItemNets(*shownRepairItem);
    const auto& infos = repairBoard_->Index().Nets();
    for (std::size_t k = 0; k < nets.size(); ++k) {
      const auto row = static_cast<std::size_t>(nets[k]);
      if (row >= infos.size()) continue;
      const auto entry = static_cast<std::int32_t>(k);
      caption.Keys.push_back({NetEntryColor(s, entry),
                              ExportTextOf(s.Texts.CurrentLanguage, ExportText::NetKey)
                                  .arg(k + 1)
                                  .arg(platform::BoardText(infos[row].Name)),
                              KeySign(s, entry)});
    }
  }
  return caption;
}

}  // namespace kerrow
