#include "views/widgets.h"

#include <QChart>
#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

namespace valta9 {

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLineEdit* makeField(QWidget* parent, const char* name, const QString& text, bool readOnly) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setReadOnly(readOnly);
    return field;
}

QTableView* makeTable(QWidget* parent, const char* name, QAbstractItemModel* model) {
    auto* view = new QTableView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setAlternatingRowColors(true);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    return view;
}

Lamp::Lamp(QWidget* parent, const char* name, const QString& caption, QColor litColour)
    : QLabel(caption, parent), m_litColour(litColour) {
    setObjectName(QString::fromLatin1(name));
    setAutoFillBackground(true);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setMargin(3);
    setLit(false);
}

void Lamp::setLit(bool lit) {
    m_lit = lit;
    QPalette p = palette();
    p.setColor(QPalette::Window, lit ? m_litColour : QPalette().color(QPalette::Button));
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
}

void moveScrollBar(QScrollBar* bar, int position) {
    const int bounded = std::clamp(position, bar->minimum(), bar->maximum());
    if (bar->value() == bounded) {
        emit bar->valueChanged(bounded);
    } else {
        bar->setValue(bounded);
    }
}

void fitChartToPage(QChart* chart) {
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 8, 4));
    QFont title = chart->titleFont();
    title.setPointSizeF(title.pointSizeF() * 0.85);
    chart->setTitleFont(title);
}

} // namespace valta9
