#pragma once

#include <string_view>

#include "export/export_table.h"

class QStandardItemModel;

namespace valta9 {

// Fills a model with a table as the export writes it: the header, then the rows; numbers with
// `point`. Each cell sorts by what it stands for: numbers as numbers, dates "dd.mm.yyyy" (and a
// time after them) as dates, texts as texts, empty cells first.
void fillModel(QStandardItemModel& model, const ExportTable& table, std::string_view point);

// The role a model filled so sorts by.
inline constexpr int kSortRole = 0x0100 + 1; // Qt::UserRole + 1

} // namespace valta9
