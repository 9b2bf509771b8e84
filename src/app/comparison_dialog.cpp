/*
 * Lays out a comparison of two readings as HTML and shows it read-only in a text browser, in a
 * dialog whose only button is Close. html() puts the warning first, then the counters that went
 * down, then the first line of the comparison, the new overloads and the remaining lines as the
 * counters' growth. text() gives back the shown page as plain text.
 */
#include "app/comparison_dialog.h"

#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "views/qs.h"

namespace valta9 {

namespace {

// Every caption goes through HTML escaping, so characters such as < or & in it show literally
// instead of breaking the markup.
QString escaped(const std::string& text) {
    return qs(text).toHtmlEscaped();
}

QString html(const ComparisonTexts& t, const std::string& warning) {
    QString out = QStringLiteral("<h3>%1</h3>").arg(escaped(t.title));
    const QString alert = QStringLiteral("<p style=\"color:#c00000\"><b>%1</b></p>");
    if (!warning.empty()) {
        out += alert.arg(escaped(warning));
    }
    if (!t.decreased.empty()) {
        QString list;
        // Each caption is prefixed with "<br>• ". mid(4) then drops the leading "<br>" (4
        // characters), so the list does not open with an empty line.
        for (const std::string& caption : t.decreased) {
            list += QStringLiteral("<br>• ") + escaped(caption);
        }
        out +=
            alert.arg(QStringLiteral("Уменьшились счетчики (регистратор заменен или сброшен?):")) +
            QStringLiteral("<p style=\"color:#c00000\">%1</p>").arg(list.mid(4));
    }
    // Generic lambda over iterators to caption/value pairs: the caption goes left and the value
    // right-aligned in bold.
    const auto table = [](auto begin, auto end) {
        QString rows = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">");
        for (auto line = begin; line != end; ++line) {
            rows += QStringLiteral("<tr><td>%1</td><td align=\"right\"><b>%2</b></td></tr>")
                        .arg(escaped(line->first), escaped(line->second));
        }
        return rows + QStringLiteral("</table>");
    };
    // The days between the readings, then the overloads since the earlier one, which are what
    // the engineer looks for first, then every counter.
    const auto firstCounter = t.lines.begin() + (t.lines.empty() ? 0 : 1);
    out += table(t.lines.begin(), firstCounter);
    out += QStringLiteral("<h4>Перегрузки после предыдущего чтения: %1</h4>")
               .arg(t.newOverloads.size());
    for (const std::string& overload : t.newOverloads) {
        out += QStringLiteral("%1<br>").arg(escaped(overload));
    }
    out += QStringLiteral("<h4>Прирост счетчиков</h4>") + table(firstCounter, t.lines.end());
    return out;
}

} // namespace

ComparisonDialog::ComparisonDialog(const ComparisonTexts& texts, const std::string& warning,
                                   QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Compare"));
    setWindowTitle(QStringLiteral("Сравнение чтений"));
    auto* layout = new QVBoxLayout(this);
    RE_Compare = new QTextBrowser(this);
    RE_Compare->setObjectName(QStringLiteral("RE_Compare"));
    RE_Compare->setHtml(html(texts, warning));
    layout->addWidget(RE_Compare);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close emits rejected, which closes the dialog through reject.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, 640);
}

QString ComparisonDialog::text() const {
    return RE_Compare->toPlainText();
}

} // namespace valta9
