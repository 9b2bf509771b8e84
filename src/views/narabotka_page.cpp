/*
 * Builds the "Наработка" page as one grid with a bold header row and then fifteen rows, one per
 * load band. Each row holds the band's caption, a progress bar in the band's colour and two
 * right-aligned fields. Each bar and field gets an object name made of a prefix and the band's
 * suffix. The constructor only lays the widgets out: the bars keep their 0..100 range at the start
 * and the fields stay empty.
 */
#include "views/narabotka_page.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QProgressBar>

#include "presentation/load_bands.h"
#include "presentation/view_texts.h"
#include "views/widgets.h"

namespace valta9 {

namespace {

// Column titles: bold, centred and wrapping, so a long title takes more lines instead of widening
// its column.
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
    // Row 0 holds the titles, so band b goes in row b + 1. kLoadBandCaptions, bandSuffix and
    // loadBandColour are all indexed by the same band.
    for (std::size_t band = 0; band < 15; ++band) {
        const int row = static_cast<int>(band) + 1;
        const QString suffix = QString::fromStdString(bandSuffix(band));
        grid->addWidget(new QLabel(QString::fromUtf8(kLoadBandCaptions[band]), this), row, 0);

        auto* bar = new QProgressBar(this);
        bar->setObjectName(QStringLiteral("CGauge_") + suffix);
        bar->setRange(0, 100);
        bar->setTextVisible(false);
        bar->setMinimumWidth(225);
        bar->setMaximumHeight(16);
        bar->setStyleSheet(
            QStringLiteral("QProgressBar { border: 1px solid gray; background: white; }"
                           "QProgressBar::chunk { background: %1; }")
                .arg(QColor(loadBandColour(band)).name()));
        grid->addWidget(bar, row, 1);

        // The column is chosen by the sixth character of the prefix. "Edit_N_"[5] is 'N', which
        // gives column 2, and "Edit_ON_"[5] is 'O', which gives column 3.
        for (const char* prefix : {"Edit_N_", "Edit_ON_"}) {
            auto* field = makeField(this, (prefix + suffix.toStdString()).c_str());
            field->setAlignment(Qt::AlignRight);
            field->setMaximumWidth(130);
            grid->addWidget(field, row, prefix[5] == 'N' ? 2 : 3, Qt::AlignHCenter);
        }
    }
    // Column 1, the bars, takes the spare width. Row 16, just below the last band, takes the spare
    // height, so the band rows stay packed at the top.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(16, 1);
}

} // namespace valta9
