#include "views/service_page.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <string>

#include "presentation/components.h"
#include "views/flow_layout.h"
#include "views/qs.h"
#include "views/resource_group.h"
#include "views/widgets.h"

namespace valta9 {

namespace {

// The fields the page made, by name, so that it wires the operator's fields without a search.
using FieldsMade = std::map<std::string, QLineEdit*, std::less<>>;

// The widget that shows a component: a read-only field at least `minChars` wide, so that the
// widest value stays whole, or a bold label.
QWidget* valueWidget(QWidget* parent, const Component& c, const QString& minChars,
                     FieldsMade& made) {
    if (c.shown == Shown::Field) {
        QLineEdit* field = makeField(parent, c.name.c_str());
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(minChars) + 8);
        made[c.name] = field;
        return field;
    }
    QLabel* label = makeLabel(parent, c.name.c_str(), {});
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QGroupBox* groupBox(QWidget* parent, const ComponentGroup& g) {
    auto* box = new QGroupBox(qs(g.title), parent);
    box->setObjectName(qs(g.name));
    return box;
}

// Caption and value in rows, captions right-aligned.
QGroupBox* formGroup(QWidget* parent, const ComponentGroup& g, const QString& minChars,
                     FieldsMade& made) {
    QGroupBox* box = groupBox(parent, g);
    auto* form = new QFormLayout(box);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setHorizontalSpacing(6);
    form->setContentsMargins(6, 6, 6, 6);
    for (const Component* c : componentsOf(g.name)) {
        form->addRow(QString::fromStdString(c->caption), valueWidget(box, *c, minChars, made));
    }
    return box;
}

// The rows in two columns of caption and value, so that the page fits the window's design
// height; one column under the other on a narrow screen.
QGroupBox* twoColumnGroup(QWidget* parent, const ComponentGroup& g, FieldsMade& made) {
    QGroupBox* box = groupBox(parent, g);
    auto* flow = new FlowLayout(box, Qt::AlignTop);
    const std::vector<const Component*> rows = componentsOf(g.name);
    const std::size_t perColumn = (rows.size() + 1) / 2;
    for (std::size_t first = 0; first < rows.size(); first += perColumn) {
        auto* column = new QWidget(box);
        column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto* form = new QFormLayout(column);
        form->setContentsMargins(0, 0, 0, 0);
        form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (std::size_t i = first; i < std::min(rows.size(), first + perColumn); ++i) {
            form->addRow(QString::fromStdString(rows[i]->caption),
                         valueWidget(column, *rows[i], {}, made));
        }
        flow->addWidget(column);
    }
    return box;
}

const ComponentGroup& groupNamed(std::string_view name) {
    for (const ComponentGroup& g : componentGroups()) {
        if (g.name == name) {
            return g;
        }
    }
    return componentGroups().front();
}

} // namespace

ServicePage::ServicePage(QWidget* parent) : QWidget(parent) {
    // An eight-digit number or a date with a four-digit year.
    const QString kDateWidth = QStringLiteral("00.00.0000");
    // The identification beside the duty where the width holds both, above it where it does
    // not.
    auto* left = new QWidget(this);
    left->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    FieldsMade made;
    leftColumn->addWidget(formGroup(left, groupNamed("GroupBox7"), kDateWidth, made));
    leftColumn->addWidget(formGroup(left, groupNamed("GroupBox_PP_Izg"), kDateWidth, made));
    leftColumn->addStretch(1);
    QGroupBox* duty = formGroup(this, groupNamed("GroupBox3"), QStringLiteral("00000.00"), made);
    duty->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* top = new FlowLayout(nullptr, Qt::AlignTop);
    top->setSpacing(4);
    top->addWidget(left);
    top->addWidget(duty);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);
    page->addLayout(top);
    page->addWidget(twoColumnGroup(this, groupNamed("GroupBox1"), made));
    m_resource = new ResourceGroup(this);
    page->addWidget(m_resource);
    page->addStretch(1);

    m_operator = {made.at("Edit_Name"), made.at("Edit_NUd"), made.at("Edit_Org"),
                  made.at("Edit_DataSch")};
}

} // namespace valta9
