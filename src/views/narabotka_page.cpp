#include "views/narabotka_page.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QProgressBar>

#include "presentation/view_texts.h"
#include "views/widgets.h"

namespace valta9 {

namespace {

constexpr const char* kBandCaptions[15] = {
    "M < 10%",         "10% < M < 20%",   "20% < M < 30%",   "30% < M < 40%",   "40% < M < 50%",
    "50% < M < 60%",   "60% < M < 70%",   "70% < M < 80%",   "80% < M < 90%",   "90% < M < 100%",
    "100% < M < 110%", "110% < M < 120%", "120% < M < 130%", "130% < M < 140%", "140% < M "};

// Green up to 90 %, yellow below the rated load, red above it.
QColor barColour(std::size_t band) {
    if (band < 9) {
        return QColor(0x00, 0x80, 0x00);
    }
    return band == 9 ? QColor(0xFF, 0xFF, 0x00) : QColor(0xFF, 0x00, 0x00);
}

QLabel* header(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

NarabotkaPage::NarabotkaPage(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(header(this, QStringLiteral("Диапазоны распределения нагрузок")), 0, 0);
    grid->addWidget(header(this, QStringLiteral("Диаграмма циклов нагружения. Лебедка №1")), 0, 1);
    grid->addWidget(header(this, QStringLiteral("Число циклов нагружения. Лебедка №1")), 0, 2);
    grid->addWidget(header(this, QStringLiteral("Число циклов нагружения. Лебедка №2")), 0, 3);
    for (std::size_t band = 0; band < 15; ++band) {
        const int row = static_cast<int>(band) + 1;
        const QString suffix = QString::fromStdString(bandSuffix(band));
        grid->addWidget(new QLabel(QString::fromUtf8(kBandCaptions[band]), this), row, 0);

        auto* bar = new QProgressBar(this);
        bar->setObjectName(QStringLiteral("CGauge_") + suffix);
        bar->setRange(0, 100);
        bar->setTextVisible(false);
        bar->setMinimumWidth(225);
        bar->setMaximumHeight(16);
        bar->setStyleSheet(
            QStringLiteral("QProgressBar { border: 1px solid gray; background: white; }"
                           "QProgressBar::chunk { background: %1; }")
                .arg(barColour(band).name()));
        grid->addWidget(bar, row, 1);

        for (const char* prefix : {"Edit_N_", "Edit_ON_"}) {
            auto* field = makeField(this, (prefix + suffix.toStdString()).c_str());
            field->setAlignment(Qt::AlignRight);
            field->setMaximumWidth(130);
            grid->addWidget(field, row, prefix[5] == 'N' ? 2 : 3, Qt::AlignHCenter);
        }
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(16, 1);
}

} // namespace valta9
