#include "views/table_model.h"

#include <QStandardItemModel>
#include <QStringList>
#include <regex>

#include "presentation/number_format.h"
#include "views/qs.h"

namespace valta9 {

namespace {

QVariant sortKey(const ExportCell& cell) {
    if (const auto* number = std::get_if<double>(&cell.value)) {
        return *number;
    }
    if (const auto* text = std::get_if<std::string>(&cell.value)) {
        // A date, or a date and time ("13.12.2026 07:22:11 +03:00"), by the day first.
        static const std::regex date(R"((\d\d)\.(\d\d)\.(\d\d\d\d)( .*)?)");
        std::smatch m;
        if (std::regex_match(*text, m, date)) {
            return QString::fromStdString(m[3].str() + m[2].str() + m[1].str() + m[4].str());
        }
        return qs(*text);
    }
    return {};
}

} // namespace

void fillModel(QStandardItemModel& model, const ExportTable& table, std::string_view point) {
    model.clear();
    QStringList header;
    for (const std::string& caption : table.header) {
        header << qs(caption);
    }
    model.setColumnCount(header.size());
    model.setHorizontalHeaderLabels(header);
    model.setRowCount(static_cast<int>(table.rows.size()));
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const auto& row = table.rows[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            const ExportCell& cell = row[c];
            auto* item = new QStandardItem;
            if (const auto* number = std::get_if<double>(&cell.value)) {
                item->setText(qs(formatFixed(*number, cell.decimals, point)));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            } else if (const auto* text = std::get_if<std::string>(&cell.value)) {
                item->setText(qs(*text));
            }
            item->setData(sortKey(cell), kSortRole);
            item->setEditable(false);
            model.setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
}

} // namespace valta9
