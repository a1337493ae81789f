#include "brd_caption.h"

#include <QFileInfo>

#include "brd_mark_palette.h"
#include "brd_view.h"
#include "canvas/export_service.h"
#include "colour/shape_signs.h"
#include "platform/board_text.h"

namespace kerrowr4 {

canvas::PictureCaption PictureCaptionOf(const ViewerCore& core, int searchKind,
                                        const SearchEntries& entries) {
  canvas::PictureCaption caption;
  caption.FileName = QFileInfo(platform::BoardText(core.BoardPath())).fileName();
  caption.DateTime = canvas::CaptionDateTime();
  for (int i = 0; i < 4; ++i) {
    const QString text = platform::BoardText(core.StatusPanel(i)).trimmed();
    if (!text.isEmpty()) caption.Lines << text;
  }
  // The device search marks parts, not nets: it has no colours to explain.
  if (searchKind == kSearchNone || searchKind == kSearchDevice) return caption;
  const BrdBoard& board = core.Board();
  for (int k = 1; k <= 3; ++k) {
    const std::string& entry = entries[static_cast<std::size_t>(k - 1)];
    if (entry.empty()) continue;
    bool marked = false;
    for (const BrdPin& pin : board.Pins) marked = marked || pin.Mark == k;
    for (const BrdNail& nail : board.Nails) marked = marked || nail.Mark == k;
    if (!marked) continue;
    // While shapes are on, the entry's shape stands beside its colour too.
    caption.Keys.push_back({MarkColor(k, core.View().MarkSet),
                            QStringLiteral("%1 %2: %3")
                                .arg(QString::fromLatin1(SearchCaption(searchKind)))
                                .arg(k)
                                .arg(platform::BoardText(entry)),
                            core.View().ShapesOnMarks ? colour::EntrySign(k - 1) : QString()});
  }
  return caption;
}

}  // namespace kerrowr4
