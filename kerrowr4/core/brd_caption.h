#pragma once
// The caption of an exported or printed picture of KerrowR4: the board
// file's name, the date and time, the status texts, and which colour stands
// for which entry of the last search while its marks are on the board.
#include "brd_search.h"
#include "brd_viewer_core.h"
#include "canvas/picture_export.h"

namespace kerrowr4 {

// searchKind and entries: the last search run (kSearchNone for none); the
// entries as the search left them.
canvas::PictureCaption PictureCaptionOf(const ViewerCore& core, int searchKind,
                                        const SearchEntries& entries);

}  // namespace kerrowr4
