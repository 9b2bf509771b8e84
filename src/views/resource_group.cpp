/*
 * Builds the residual-resource group box as a grid. The first column holds right-aligned captions,
 * and there is one column per winch. Row 0 holds the winch headings, and rows 1 to 3 hold each
 * winch's used share, with its progress bar, its remaining cycles and its state. Rows 4 to 6 carry
 * the date, the rate and the forecast across both winch columns, and row 7 carries a red line
 * across the whole width. The constructor creates every label and keeps pointers to them in
 * m_winches and the m_asOf, m_rate, m_end and m_above members. showAssessment fills those labels
 * from resourceTexts and colours each state label and bar chunk by the winch's state; clear
 * empties them.
 */
#include "views/resource_group.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <cmath>
#include <utility>

#include "presentation/resource_texts.h"
#include "views/qs.h"
#include "views/widgets.h"

namespace valta9 {

namespace {

// The state's colour on the screen: the usual one while in order, amber near the limit, red
// once used up, grey when nothing can be said.
QString stateColour(ResourceState state) {
    switch (state) {
    case ResourceState::Normal:
        return QStringLiteral("#1b7f2a");
    case ResourceState::NearLimit:
        return QStringLiteral("#b36b00");
    case ResourceState::Exhausted:
        return QStringLiteral("#c00000");
    case ResourceState::Unknown:
        // Unknown leaves the switch, as would any value outside the four cases, and ends up grey.
        break;
    }
    return QStringLiteral("#707070");
}

// The values start empty, are bold, and can be selected with the mouse so their text can be
// copied.
QLabel* value(QWidget* parent, const char* name) {
    QLabel* label = makeLabel(parent, name, {});
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLabel* caption(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

ResourceGroup::ResourceGroup(QWidget* parent)
    : QGroupBox(QStringLiteral("Оценка остаточного ресурса"), parent) {
    setObjectName(QStringLiteral("GroupBox_Resource"));
    setToolTip(QStringLiteral("Доля нормативного характеристического числа группы режима крана, "
                              "выработанная каждой лебедкой (ISO 12482, f1 = 1,0)"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(8);
    grid->addWidget(caption(this, QStringLiteral("Выработано ресурса:")), 1, 0);
    grid->addWidget(caption(this, QStringLiteral("Остаток, циклов полной нагрузки:")), 2, 0);
    grid->addWidget(caption(this, QStringLiteral("Состояние:")), 3, 0);
    // The loop runs for the two winches, in grid columns 1 and 2. n gives the object names their
    // suffixes "1" and "2".
    for (int i = 0; i < 2; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        auto* head = new QLabel(QStringLiteral("Лебедка №%1").arg(i + 1), this);
        head->setAlignment(Qt::AlignCenter);
        grid->addWidget(head, 0, 1 + i);
        WinchRow& row = m_winches[static_cast<std::size_t>(i)];
        row.bar = new QProgressBar(this);
        row.bar->setObjectName(QString::fromLatin1("Bar_ResUsed" + n));
        // The range is in tenths of a percent. For example, 57.3 % becomes lround(573.0) = 573,
        // and anything above 100 % is clamped to 1000.
        row.bar->setRange(0, 1000);
        row.bar->setTextVisible(false);
        // The bar is kept no taller than one line of text, so it sits level with the percent label
        // beside it.
        row.bar->setMaximumHeight(row.bar->fontMetrics().height());
        row.used = value(this, ("Label_ResUsed" + n).constData());
        auto* used = new QHBoxLayout;
        used->addWidget(row.bar, 1);
        used->addWidget(row.used);
        grid->addLayout(used, 1, 1 + i);
        row.remaining = value(this, ("Label_ResRemaining" + n).constData());
        grid->addWidget(row.remaining, 2, 1 + i, Qt::AlignHCenter);
        row.state = value(this, ("Label_ResState" + n).constData());
        grid->addWidget(row.state, 3, 1 + i, Qt::AlignHCenter);
    }
    // Below the winches, the reading's date, the rate and the forecast across the group's
    // width, so that the page keeps the width of the groups above.
    const std::pair<const char*, QLabel**> rows[] = {
        {"Данные на дату (последний кадр):", &m_asOf},
        {"Расход ресурса лебедки №1, циклов полной нагрузки:", &m_rate},
        {"Прогноз исчерпания ресурса лебедки №1:", &m_end},
    };
    // Each entry here pairs by index with the entry of rows above.
    const char* names[] = {"Label_ResAsOf", "Label_ResRate", "Label_ResEnd"};
    for (int i = 0; i < 3; ++i) {
        QLabel* said = caption(this, QString::fromUtf8(rows[i].first));
        // Long captions wrap on a narrow screen rather than widen the page.
        said->setWordWrap(true);
        grid->addWidget(said, 4 + i, 0);
        QLabel* shown = value(this, names[i]);
        // A long value (the rate with its basis) wraps rather than widens the page.
        shown->setWordWrap(true);
        // With the horizontal policy Ignored, the label's text width does not set the column's
        // minimum width, so wrapping takes over instead.
        shown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        *rows[i].second = shown;
        grid->addWidget(shown, 4 + i, 1, 1, 2);
    }
    m_above = value(this, "Label_ResAbove");
    m_above->setStyleSheet(QStringLiteral("color: #c00000"));
    m_above->setWordWrap(true);
    // Row 7 spans all three columns and stays empty unless the assessment has a text for
    // aboveNormative.
    grid->addWidget(m_above, 7, 0, 1, 3);
    // Only the winch columns stretch, and they stretch equally, so the captions keep their natural
    // width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    // clear touches every label, so it can run only after all of them exist.
    clear();
}

void ResourceGroup::showAssessment(const ResourceAssessment& assessment, std::string_view point) {
    const ResourceTexts texts = resourceTexts(assessment, point);
    for (std::size_t i = 0; i < m_winches.size(); ++i) {
        const WinchResource& winch = assessment.winches[i];
        WinchRow& row = m_winches[i];
        const QString colour = stateColour(winch.state);
        // The " %" suffix is added only when there is a number. Otherwise the text from
        // resourceTexts is shown as it stands.
        row.used->setText(winch.usedPercent
                              ? qs(texts.winches[i].usedPercent) + QStringLiteral(" %")
                              : qs(texts.winches[i].usedPercent));
        row.remaining->setText(qs(texts.winches[i].remaining));
        row.state->setText(qs(texts.winches[i].state));
        row.state->setStyleSheet(QStringLiteral("color: %1").arg(colour));
        // The bar fills at 100 %; its colour says the state, beyond the bar's end too.
        row.bar->setValue(winch.usedPercent ? static_cast<int>(std::lround(
                                                  std::clamp(*winch.usedPercent, 0.0, 100.0) * 10))
                                            : 0);
        // The chunk takes the state's colour, so a winch past its limit shows a full red bar.
        row.bar->setStyleSheet(
            QStringLiteral("QProgressBar::chunk { background: %1 }").arg(colour));
    }
    m_asOf->setText(qs(texts.asOf));
    m_rate->setText(qs(texts.rate));
    m_end->setText(qs(texts.projectedEnd));
    // When there is no text above the normative, the line is emptied rather than left over from an
    // earlier dump.
    m_above->setText(texts.aboveNormative ? qs(*texts.aboveNormative) : QString());
}

// The bars return to zero and every label is emptied, which leaves the group as it was at
// construction.
void ResourceGroup::clear() {
    for (WinchRow& row : m_winches) {
        row.bar->setValue(0);
        row.used->clear();
        row.remaining->clear();
        row.state->clear();
    }
    m_asOf->clear();
    m_rate->clear();
    m_end->clear();
    m_above->clear();
}

} // namespace valta9
