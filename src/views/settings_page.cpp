#include "views/settings_page.h"

#include <QGroupBox>
#include <QTextEdit>
#include <QVBoxLayout>

#include "views/qs.h"
#include "views/widgets.h"

namespace valta9 {

SettingsPage::SettingsPage(QWidget* parent) : QWidget(parent) {
    auto* box = new QGroupBox(QStringLiteral("Параметры крана"), this);
    box->setObjectName(QStringLiteral("GroupBox_ParKr"));
    RE_Param = new QTextEdit(box);
    RE_Param->setObjectName(QStringLiteral("RE_Param"));
    RE_Param->setAcceptRichText(false);
    RE_Param->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    RE_Param->setStyleSheet(QStringLiteral("QTextEdit { color: #000080; font-weight: bold; }"));
    auto* inner = new QVBoxLayout(box);
    inner->addWidget(RE_Param);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(box);
}

void SettingsPage::setListing(const std::vector<std::string>& lines) {
    QStringList text;
    text.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines) {
        text.push_back(qs(line));
    }
    RE_Param->setPlainText(text.join(QLatin1Char('\n')));
}

} // namespace valta9
