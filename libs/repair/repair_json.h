#pragma once
// A resolved report as one JSON object on one line (krwtool repair-list):
// {"items":[{"line":L,"text":"...","elements":[...],"unresolved":[...]}]},
// with "truncated":true after the items when a cap cut the report. Texts
// and numbers are written as the board dump writes them.
#include <string>

#include "repair_report.h"
#include "repair_resolver.h"

namespace kerrow::repair {

std::string RepairListJson(const BoardRows& board, const BoardIndex& index,
                           const RepairReport& report);

}  // namespace kerrow::repair
