/*
 * Builds and runs the "Перегрузки" page: a RecordGrid of overload records with a caption panel to
 * its left, a horizontal scroll bar under it, a group of selection conditions and bold summary
 * labels. showLog fills m_selection from the whole overload log and SelectRecords narrows it by
 * moment and date. After either one, the scroll range is recomputed and the window moves to the
 * last position. Moving the scroll bar runs ScrollBar_PerChange, which fills each shown column
 * from m_selection, starting at the bar's value. The bar's value and the grid's column count
 * together decide which records are visible, so whenever the column count changes the range is
 * recomputed.
 */
#include "views/overload_page.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "presentation/frame_selection.h"
#include "presentation/overload_selection.h"
#include "presentation/overload_texts.h"
#include "views/flow_layout.h"
#include "views/prompts.h"
#include "views/qs.h"
#include "views/record_grid.h"
#include "views/widgets.h"

namespace valta9 {

namespace {

// Red labels start as "0%" in red; the others start empty in the default colour. All of them are
// bold and wrap.
QLabel* sentence(QWidget* parent, const char* name, bool red) {
    QLabel* label = makeLabel(parent, name, red ? QStringLiteral("0%") : QString());
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    if (red) {
        label->setStyleSheet(QStringLiteral("color: #FF0000;"));
    }
    label->setWordWrap(true);
    return label;
}

} // namespace

OverloadPage::OverloadPage(Prompts& prompts, QWidget* parent)
    : QWidget(parent), m_prompts(prompts) {
    // The widest values are dates and times, in the table's bold type.
    // Eight records where the width holds them, four at least on a narrow screen.
    StringGrid_Per_Otb = new RecordGrid(this, "StringGrid_Per_Otb", 9, 8, 4, QString());
    QFont bold = StringGrid_Per_Otb->font();
    bold.setBold(true);
    StringGrid_Per_Otb->setFont(bold);
    StringGrid_Per_Otb->setStyleSheet(QStringLiteral("QTableWidget { color: #000080; }"));
    StringGrid_Per_Otb->setColumnWidthFor(QStringLiteral("00:00:00"));
    auto* captionPanel = new QWidget(this);
    captionPanel->setObjectName(QStringLiteral("PCikl_b"));
    QVBoxLayout* captions =
        StringGrid_Per_Otb->captions(captionPanel, {{"LabelC_NKAD", "Номер кадра"},
                                                    {"LabelC_Time", "Момент лебедки №1          %"},
                                                    {"LabelC_H", "Момент лебедки №2          % "},
                                                    {"LabelC_S", "Груз на крюке лебедки №1 т."},
                                                    {"LabelC_P", "Груз на крюке лебедки №2 т."},
                                                    {"Label36", "Дата перегрузки"},
                                                    {"Label55", "Время перегрузки"},
                                                    {"Label18", "Контрольная сумма"},
                                                    {"Label19", "Метка кадра"}});
    // Moves the captions down by the table's frame width, the same offset at which the table's
    // first row begins.
    captions->setContentsMargins(0, StringGrid_Per_Otb->frameWidth(), 0, 0);
    auto* countRow = new QHBoxLayout;
    countRow->setSpacing(6);
    countRow->addWidget(makeLabel(captionPanel, "Label_OTBOR", QStringLiteral("Отобрано кадров:")));
    Label_Per_OtbZap = makeLabel(captionPanel, "Label_Per_OtbZap", QStringLiteral("0000"));
    countRow->addWidget(Label_Per_OtbZap);
    countRow->addStretch();
    captions->addLayout(countRow);
    captions->addStretch();
    captionPanel->setLayout(captions);
    // The extra height of a tall window goes below the sentences, not between the table and
    // the conditions.
    captionPanel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    ScrollBar_Per = new QScrollBar(Qt::Horizontal, this);
    ScrollBar_Per->setObjectName(QStringLiteral("ScrollBar_Per"));
    // One step per click or page: each move shifts the window by exactly one record.
    ScrollBar_Per->setRange(0, kOverloadScrollMax);
    ScrollBar_Per->setSingleStep(1);
    ScrollBar_Per->setPageStep(1);

    auto* tableColumn = new QVBoxLayout;
    tableColumn->addWidget(StringGrid_Per_Otb);
    tableColumn->addWidget(ScrollBar_Per);
    auto* top = new QHBoxLayout;
    // Both at the top, so that each caption stays level with its row.
    top->addWidget(captionPanel, 0, Qt::AlignTop);
    top->addLayout(tableColumn, 1);
    top->setAlignment(tableColumn, Qt::AlignTop);

    auto* conditions = new QGroupBox(QStringLiteral("Условия отбора кадров"), this);
    conditions->setObjectName(QStringLiteral("GroupBox5"));
    // On a narrow screen the conditions go on as many lines as they need, each field beside its
    // caption.
    auto* flow = new FlowLayout(conditions);
    // Puts a caption and its field into one fixed-size widget, so FlowLayout wraps them as a unit.
    // The field is reparented from the group box into that pair.
    const auto captioned = [conditions, flow](const char* labelName, const QString& caption,
                                              QLineEdit* field) {
        auto* pair = new QWidget(conditions);
        auto* row = new QHBoxLayout(pair);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(makeLabel(pair, labelName, caption));
        field->setParent(pair);
        row->addWidget(field);
        pair->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        flow->addWidget(pair);
    };
    // These starting texts must match the ones resetConditions writes back.
    Edit_Per_M = makeField(conditions, "Edit_Per_M", QStringLiteral("0"), false);
    Edit_Per_M->setMaximumWidth(60);
    captioned("Label184", QStringLiteral("Загрузка      M% > "), Edit_Per_M);
    Edit_Per_Data0 = makeField(conditions, "Edit_Per_Data0", QStringLiteral("01.01.03"), false);
    Edit_Per_Data0->setMaximumWidth(90);
    captioned("Label185", QStringLiteral("Дата перегрузки с"), Edit_Per_Data0);
    Edit_Per_Data1 = makeField(conditions, "Edit_Per_Data1", QStringLiteral("12.01.03"), false);
    Edit_Per_Data1->setMaximumWidth(90);
    captioned("Label186", QStringLiteral("по "), Edit_Per_Data1);
    Button3 = new QPushButton(QStringLiteral("Отобрать записи"), conditions);
    Button3->setObjectName(QStringLiteral("Button3"));
    flow->addWidget(Button3);

    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addWidget(conditions);
    page->addWidget(sentence(this, "Label_MaxM1", true));
    page->addWidget(sentence(this, "Label_MaxM2", true));
    // Created and laid out but hidden from the start.
    for (const char* hidden : {"L_Sum0", "L_Sum1"}) {
        QLabel* sum = sentence(this, hidden, false);
        sum->hide();
        page->addWidget(sum);
    }
    page->addStretch(1);

    connect(ScrollBar_Per, &QScrollBar::valueChanged, this, &OverloadPage::ScrollBar_PerChange);
    // atEnd must be read before updateScrollRange changes the maximum. For example, with maximum
    // 10 and value 10, two more columns drop the maximum to 8 and the window moves to 8. With
    // value 4 it stays at 4.
    connect(StringGrid_Per_Otb, &RecordGrid::columnsChanged, this, [this] {
        // A window at the newest records stays there as the columns change.
        const bool atEnd = ScrollBar_Per->value() == ScrollBar_Per->maximum();
        updateScrollRange();
        setPosition(atEnd ? ScrollBar_Per->maximum() : ScrollBar_Per->value());
    });
    connect(StringGrid_Per_Otb, &RecordGrid::scrollRequested, this,
            [this](int records) { ScrollBar_Per->setValue(ScrollBar_Per->value() + records); });
    connect(StringGrid_Per_Otb, &RecordGrid::endRequested, this,
            [this](bool last) { ScrollBar_Per->setValue(last ? ScrollBar_Per->maximum() : 0); });
    // The result is dropped; a failed selection has already shown its own prompt.
    connect(Button3, &QPushButton::clicked, this, [this] { SelectRecords(); });
}

// Requires a non-null image, because it is dereferenced. Each overload's number goes into
// m_selection in log order, and ScrollBar_PerChange later uses it as an index into overloads.
void OverloadPage::showLog(std::shared_ptr<const LoadedImage> image, const std::string& point) {
    m_image = std::move(image);
    m_point = point;
    Button3->setEnabled(true);
    m_selection.resize(m_image->overloads.size());
    for (std::size_t i = 0; i < m_selection.size(); ++i) {
        m_selection[i] = m_image->overloads[i].number;
    }
    updateScrollRange();
    setPosition(ScrollBar_Per->maximum());
}

// Signals are blocked while the range and value are reset, so ScrollBar_PerChange does not run.
// The table is emptied directly by clearColumns instead.
void OverloadPage::clear() {
    m_image.reset();
    m_selection.clear();
    Button3->setEnabled(false);
    StringGrid_Per_Otb->clearColumns();
    ScrollBar_Per->blockSignals(true);
    ScrollBar_Per->setRange(
        0, std::max(static_cast<int>(layout::kOverloadRecords) - shownColumns(), 0));
    ScrollBar_Per->setValue(0);
    ScrollBar_Per->blockSignals(false);
    Label_Per_OtbZap->setText(QStringLiteral("0000"));
}

int OverloadPage::shownColumns() const {
    return StringGrid_Per_Otb->columnCount();
}

// For example, 20 selected records and 8 columns give a maximum of 12, so positions 0..12 show
// records 0..7 through 12..19. With 5 records and 8 columns the maximum is 0.
void OverloadPage::updateScrollRange() {
    // The window stays inside the records it browses.
    const int records =
        m_image != nullptr ? selectionCount() : static_cast<int>(layout::kOverloadRecords);
    ScrollBar_Per->setMaximum(std::max(records - shownColumns(), 0));
}

void OverloadPage::resetConditions() {
    Edit_Per_M->setText(QStringLiteral("0"));
    Edit_Per_Data0->setText(QStringLiteral("01.01.03"));
    Edit_Per_Data1->setText(QStringLiteral("12.01.03"));
}

void OverloadPage::setPosition(int position) {
    moveScrollBar(ScrollBar_Per, position);
}

// With no image open there is nothing to select, so it counts as success. The checks run in order:
// moment, from-date, to-date, then the date order. The first one that fails shows its prompt and
// returns before m_selection is touched.
bool OverloadPage::SelectRecords() {
    if (m_image == nullptr) {
        return true;
    }
    const std::string moment = Edit_Per_M->text().toStdString();
    const auto minMoment = parseInteger(moment);
    if (!minMoment) {
        m_prompts.error(this, qs(notAnIntegerMessage(moment)));
        return false;
    }
    OverloadCriteria criteria;
    criteria.minMoment = *minMoment;
    // Each pair ties a field to the criteria member its parsed date is written to through the
    // pointer.
    for (auto [field, date] : {std::pair{Edit_Per_Data0, &criteria.fromDate},
                               std::pair{Edit_Per_Data1, &criteria.toDate}}) {
        const std::string text = field->text().trimmed().toStdString();
        const auto parsed = parseShortDate(text);
        if (!parsed) {
            m_prompts.error(this, qs(notADateMessage(text)));
            return false;
        }
        *date = *parsed;
    }
    // Nothing can be dated between reversed dates: said rather than shown as no overloads.
    if (const auto refusal =
            overloadDatesRefusal(criteria, Edit_Per_Data0->text().trimmed().toStdString(),
                                 Edit_Per_Data1->text().trimmed().toStdString())) {
        m_prompts.message(this, qs(*refusal));
        return false;
    }
    // A new selection updates the count label and the range, then jumps to the last position.
    m_selection = SelectOverloads(m_image->overloads, criteria);
    Label_Per_OtbZap->setText(QString::number(selectionCount()));
    updateScrollRange();
    setPosition(ScrollBar_Per->maximum());
    return true;
}

// Column k shows selection slot position + k. A slot past the end of the selection, or no image,
// gives an empty optional and blanks the column. For example, with 10 selected, position 8 and 4
// columns, slots 8 and 9 fill columns 0 and 1, and columns 2 and 3 are blanked. The position >= 0
// test is needed because a negative position would wrap to a huge slot.
void OverloadPage::ScrollBar_PerChange(int position) {
    for (int k = 0; k < shownColumns(); ++k) {
        const auto slot = static_cast<std::size_t>(position + k);
        std::optional<OverloadColumn> column;
        if (m_image != nullptr && position >= 0 && slot < m_selection.size()) {
            column = overloadColumn(m_image->overloads[static_cast<std::size_t>(m_selection[slot])],
                                    m_point);
        }
        StringGrid_Per_Otb->setColumn(k, column);
    }
}

} // namespace valta9
