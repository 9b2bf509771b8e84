#include "views/service_page.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>

#include "views/widgets.h"

namespace valta9 {

namespace {

struct Row {
    const char* name;
    const char* caption;
    bool field; // an edit field, or a label
};

// Fields at least `minChars` wide, so that the widest value stays whole.
QGroupBox* group(QWidget* parent, const char* name, const QString& title,
                 std::initializer_list<Row> rows, const QString& minChars) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    auto* form = new QFormLayout(box);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setHorizontalSpacing(6);
    form->setContentsMargins(6, 6, 6, 6);
    for (const Row& row : rows) {
        QWidget* value = nullptr;
        if (row.field) {
            QLineEdit* field = makeField(box, row.name);
            field->setMinimumWidth(field->fontMetrics().horizontalAdvance(minChars) + 8);
            value = field;
        } else {
            QLabel* label = makeLabel(box, row.name, {});
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            value = label;
        }
        form->addRow(QString::fromUtf8(row.caption), value);
    }
    return box;
}

} // namespace

ServicePage::ServicePage(QWidget* parent) : QWidget(parent) {
    // An eight-digit number or a date with a four-digit year.
    const QString kDateWidth = QStringLiteral("00.00.0000");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(4);
    grid->addWidget(group(this, "GroupBox7", QStringLiteral("Информация об операторе"),
                          {{"Edit_Name", "Инормацию считал:", true},
                           {"Edit_Org", "Организация:", true},
                           {"Edit_NUd", "Удост. №", true},
                           {"Edit_DataSch", "Дата считывания:", true}},
                          kDateWidth),
                    0, 0);
    grid->addWidget(group(this, "GroupBox_PP_Izg",
                          QStringLiteral("Информация о кране и ограничителе"),
                          {{"Edit_NKr", "Кран мостовой №", true},
                           {"Edit_NRP", "ВАЛТА-9М №", true},
                           {"Edit_GodKr", "Дата ввода крана  эксплуатацию:", true},
                           {"Edit_DataUst", "Установлен на кран:", true},
                           {"Edit_VProg", "Версия РП:", true}},
                          kDateWidth),
                    1, 0);
    grid->addWidget(group(this, "GroupBox3",
                          QStringLiteral("Информация о режимах работы и ресурсе крана"),
                          {{"L_GRKr", "Нормативная группа режима нагружения крана:", false},
                           {"Label_RezPhA", "Планируемый режим нагружения крана:", false},
                           {"Label_RezhA", "Текущая группа режима работы крана:", false},
                           {"Label_KIspU", "Класс использования:", false},
                           {"Label_RezhQ", "Режим нагружения:", false},
                           {"Edit_HarCh1", "Характеристическое число №1 (текущее):", true},
                           {"Edit_HarCh2", "Характеристическое число №2 (текущее):", true},
                           {"Label_NHarch", "Характеристическое число (нормативное):", false},
                           {"Label_KNag", "Коэффициент распределения нагрузок:", false},
                           {"L_KapRem", "Ресурс до очередного капитального ремонта:", false},
                           {"L_Srok", "Год окончания срока службы крана:", false},
                           {"L_TimeAll", "Общая наработка крана:", false}},
                          QStringLiteral("00000.00")),
                    0, 1, 2, 1);
    // Six running times in two columns, so that the page fits the window's design height.
    auto* times = new QGroupBox(QStringLiteral("Время работы механизмов"), this);
    times->setObjectName(QStringLiteral("GroupBox1"));
    auto* timeGrid = new QGridLayout(times);
    const Row timeRows[] = {{"E_L1sec", "Первая лебедка (суммарное):", true},
                            {"E_L2sec", "Вторая  лебедка (суммарное):", true},
                            {"E_Telez", "Эл. двигатель передвижения тележки:", true},
                            {"E_L1", "Число включений первой лебедки:", true},
                            {"E_L2", "Число включений второй лебедки:", true},
                            {"E_Kran", "Эл. двигатель передвижения крана:", true}};
    for (int i = 0; i < 6; ++i) {
        auto* caption = new QLabel(QString::fromUtf8(timeRows[i].caption), times);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        timeGrid->addWidget(caption, i % 3, 2 * (i / 3));
        timeGrid->addWidget(makeField(times, timeRows[i].name), i % 3, 2 * (i / 3) + 1);
    }
    grid->addWidget(times, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
}

} // namespace valta9
