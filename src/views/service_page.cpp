#include "views/service_page.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>

#include "presentation/components.h"
#include "views/qs.h"
#include "views/resource_group.h"
#include "views/widgets.h"

namespace valta9 {

namespace {

// The widget that shows a component: a read-only field at least `minChars` wide, so that the
// widest value stays whole, or a bold label.
QWidget* valueWidget(QWidget* parent, const Component& c, const QString& minChars) {
    if (c.shown == Shown::Field) {
        QLineEdit* field = makeField(parent, c.name.c_str());
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(minChars) + 8);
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
QGroupBox* formGroup(QWidget* parent, const ComponentGroup& g, const QString& minChars) {
    QGroupBox* box = groupBox(parent, g);
    auto* form = new QFormLayout(box);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setHorizontalSpacing(6);
    form->setContentsMargins(6, 6, 6, 6);
    for (const Component* c : componentsOf(g.name)) {
        form->addRow(QString::fromStdString(c->caption), valueWidget(box, *c, minChars));
    }
    return box;
}

// The rows in two columns of caption and value, so that the page fits the window's design
// height.
QGroupBox* twoColumnGroup(QWidget* parent, const ComponentGroup& g) {
    QGroupBox* box = groupBox(parent, g);
    auto* grid = new QGridLayout(box);
    const std::vector<const Component*> rows = componentsOf(g.name);
    const int perColumn = static_cast<int>((rows.size() + 1) / 2);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        auto* caption =
            new QLabel(QString::fromStdString(rows[static_cast<std::size_t>(i)]->caption), box);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(caption, i % perColumn, 2 * (i / perColumn));
        grid->addWidget(valueWidget(box, *rows[static_cast<std::size_t>(i)], {}), i % perColumn,
                        2 * (i / perColumn) + 1);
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
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(4);
    grid->addWidget(formGroup(this, groupNamed("GroupBox7"), kDateWidth), 0, 0);
    grid->addWidget(formGroup(this, groupNamed("GroupBox_PP_Izg"), kDateWidth), 1, 0);
    grid->addWidget(formGroup(this, groupNamed("GroupBox3"), QStringLiteral("00000.00")), 0, 1, 2,
                    1);
    grid->addWidget(twoColumnGroup(this, groupNamed("GroupBox1")), 2, 0, 1, 2);
    m_resource = new ResourceGroup(this);
    grid->addWidget(m_resource, 3, 0, 1, 2);
    grid->setRowStretch(4, 1);

    const auto field = [this](const char* name) {
        return findChild<QLineEdit*>(QString::fromLatin1(name));
    };
    m_operator = {field("Edit_Name"), field("Edit_NUd"), field("Edit_Org"), field("Edit_DataSch")};
}

} // namespace valta9
