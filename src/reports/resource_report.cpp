/*
 * Lays out the one-page resource report from a ResourceSheet in millimetres. paintPage draws the
 * centred title lines, then each section helper takes a top edge and returns where the next may
 * start, so identification, winches and forecast must run in that order. The method text follows,
 * while the signature lines sit at fixed heights, 252 and 262 mm, whatever the sections above
 * take.
 */
#include "reports/resource_report.h"

#include <QDate>
#include <QPainter>
#include <algorithm>

#include "reports/page_canvas.h"
#include "views/qdate.h"
#include "views/qs.h"

namespace valta9 {

namespace {

constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignCenter;

constexpr double kCaptionLeft = 8;
constexpr double kValueLeft = 90;
constexpr double kLine = 6;

// The winch table: a caption column and one column per winch.
constexpr double kTableLeft = 8;
// Table widths: a 70 mm caption column and 52 mm per winch, so two winches end at 8 + 70 + 104 =
// 182 mm.
constexpr double kCaptionWidth = 70;
constexpr double kWinchWidth = 52;
constexpr double kRowHeight = 7;
// The bar row is taller than the 7 mm text rows to hold the 5 mm bar, its marks and their
// percentage labels under it.
constexpr double kBarRowHeight = 16;
// The bar stands for 0 to 120 %, so that an exhausted winch still shows how far past the norm
// it has gone.
constexpr double kBarScale = 120;

QFont headingFont() {
    return reportFont(10, true, true);
}
QFont captionFont() {
    return reportFont(10);
}
QFont valueFont() {
    return reportFont(10, true);
}

// A numbered section's heading; the section starts below it.
double heading(const PageCanvas& canvas, double top, const QString& text) {
    canvas.text(QRectF(kCaptionLeft - 2, top, 180, kLine), headingFont(), kLeft, text);
    return top + kLine + 1;
}

// Green, amber and red mark the three known states; Unknown, and any value the switch does not
// name, falls through to grey.
QColor stateColour(ResourceState state) {
    switch (state) {
    case ResourceState::Normal:
        return {0x4c, 0xa8, 0x5a};
    case ResourceState::NearLimit:
        return {0xe0, 0x9a, 0x1f};
    case ResourceState::Exhausted:
        return {0xd0, 0x30, 0x30};
    case ResourceState::Unknown:
        break;
    }
    return {0xb0, 0xb0, 0xb0};
}

// Left edge of winch column w; winchLeft(2) is the table's right edge, 182 mm.
double winchLeft(std::size_t winch) {
    return kTableLeft + kCaptionWidth + kWinchWidth * static_cast<double>(winch);
}

} // namespace

QString ResourceReport::title() const {
    return QStringLiteral("Оценка остаточного ресурса");
}

// The page index is ignored, since pageCount is always 1.
void ResourceReport::paintPage(const PageCanvas& canvas, int) const {
    canvas.text(QRectF(0, 2, kPageWidthMm, 8), reportFont(14, true), kCentre,
                QStringLiteral("Оценка остаточного ресурса крана"));
    canvas.text(QRectF(0, 11, kPageWidthMm, 6), reportFont(12, true, true), kCentre,
                qs(m_sheet.craneLine));
    canvas.text(QRectF(0, 17, kPageWidthMm, 6), reportFont(12, true, true), kCentre,
                qs(m_sheet.recorderLine));

    double top = paintIdentification(canvas, 28);
    top = paintWinches(canvas, top + 4);
    top = paintForecast(canvas, top + 4);

    canvas.wrappedText(QRectF(kCaptionLeft, top + 4, kPageWidthMm - 2 * kCaptionLeft, 40),
                       reportFont(9, false, true), Qt::AlignLeft | Qt::AlignTop,
                       qs(m_sheet.method));

    const QFont bold = valueFont();
    canvas.text(QRectF(kCaptionLeft, 252, 100, kLine), bold, kLeft, qs(m_sheet.assessed));
    // The signature blank is built from counted characters: 8 spaces, 22 underscores, two spaces
    // and a slash, then 30 spaces and a closing slash.
    canvas.text(QRectF(kCaptionLeft, 262, 182, kLine), bold, kLeft,
                QStringLiteral("Специалист по обработке информации РП") +
                    QString(8, QLatin1Char(' ')) + QString(22, QLatin1Char('_')) +
                    QStringLiteral("  /") + QString(30, QLatin1Char(' ')) + QLatin1Char('/'));
}

double ResourceReport::paintIdentification(const PageCanvas& canvas, double top) const {
    const QFont caption = captionFont();
    const QFont value = valueFont();
    // The row lambda captures top by reference, so each call moves the next row down one kLine;
    // section 1 takes the sheet's pairs in order, section 2 three fixed captions.
    top = heading(canvas, top, QStringLiteral("1. Чтение регистратора параметров"));
    const auto row = [&](const std::string& c, const std::string& v) {
        canvas.text(QRectF(kCaptionLeft, top, kValueLeft - kCaptionLeft, kLine), caption, kLeft,
                    qs(c));
        canvas.fittedText(QRectF(kValueLeft, top, kPageWidthMm - kValueLeft, kLine), value, kLeft,
                          qs(v));
        top += kLine;
    };
    for (const auto& [c, v] : m_sheet.identification) {
        row(c, v);
    }
    top = heading(canvas, top + 3, QStringLiteral("2. Режим работы крана"));
    const ResourceTexts& t = m_sheet.texts;
    row("Нормативная группа режима нагружения крана:", t.normativeGroup);
    row("Нормативное характеристическое число:", t.normativeCharNumber);
    row("Текущая группа режима работы крана:", t.computedGroup);
    // The above-normative note is drawn only when the sheet has one, in the Exhausted red;
    // restoring the painter returns later text to the earlier pen.
    if (t.aboveNormative) {
        canvas.painter().save();
        canvas.painter().setPen(stateColour(ResourceState::Exhausted));
        canvas.text(QRectF(kCaptionLeft, top, 180, kLine), value, kLeft, qs(*t.aboveNormative));
        canvas.painter().restore();
        top += kLine;
    }
    return top;
}

double ResourceReport::paintWinches(const PageCanvas& canvas, double top) const {
    top = heading(canvas, top, QStringLiteral("3. Выработка ресурса лебедками"));
    const QFont caption = captionFont();
    const QFont value = valueFont();
    const double right = winchLeft(2);
    const std::array<const char*, 4> captions{"Характеристическое число", "Выработано ресурса, %",
                                              "Остаток, циклов полной нагрузки", "Состояние"};
    for (std::size_t w = 0; w < 2; ++w) {
        canvas.text(QRectF(winchLeft(w), top, kWinchWidth, kRowHeight), value, kCentre,
                    qs(t().winches[w].caption));
    }
    for (std::size_t r = 0; r < captions.size(); ++r) {
        // Caption rows start one row below the header: r = 0 lands at top + 7 mm, r = 3 at top +
        // 28 mm.
        const double rowTop = top + kRowHeight * static_cast<double>(r + 1);
        canvas.text(QRectF(kTableLeft + 2, rowTop, kCaptionWidth - 2, kRowHeight), caption, kLeft,
                    QString::fromUtf8(captions[r]));
        for (std::size_t w = 0; w < 2; ++w) {
            const WinchResourceTexts& winch = t().winches[w];
            // The fields are in the same order as captions, so index r picks the value matching
            // caption r.
            const std::string* texts[] = {&winch.charNumber, &winch.usedPercent, &winch.remaining,
                                          &winch.state};
            canvas.fittedText(QRectF(winchLeft(w) + 1, rowTop, kWinchWidth - 2, kRowHeight), value,
                              kCentre, qs(*texts[r]));
        }
    }
    // The bar row follows the header and the four text rows, at top + 35 mm, and the table ends 16
    // mm lower, at top + 51 mm.
    const double barRowTop = top + kRowHeight * 5;
    const double bottom = barRowTop + kBarRowHeight;
    canvas.text(QRectF(kTableLeft + 2, barRowTop, kCaptionWidth - 2, kBarRowHeight / 2), caption,
                kLeft, QStringLiteral("Выработка от нормы"));
    const QFont small = reportFont(6);
    for (std::size_t w = 0; w < 2; ++w) {
        // Each frame is inset 3 mm, 46 mm wide and 5 mm high; a used share of 60 % fills 46 × 60 /
        // 120 = 23 mm, 150 % is clamped to 120 and fills it all, and a missing share leaves it
        // empty.
        const QRectF frame(winchLeft(w) + 3, barRowTop + 3, kWinchWidth - 6, 5);
        if (const auto& used = m_sheet.usedPercent[w]) {
            QRectF bar = frame;
            bar.setWidth(frame.width() * std::clamp(*used, 0.0, kBarScale) / kBarScale);
            canvas.fill(bar, stateColour(m_sheet.states[w]));
        }
        // The outline is drawn after the fill so it lies over the bar's edges.
        canvas.frame(frame, 0);
        // Marks at the limits of the states, with their percentages under them.
        for (double mark : {kNearLimitPercent, kExhaustedPercent}) {
            // Each mark sits at its percentage over 120 of the frame width, and its label is
            // printed with no decimals.
            const double x = frame.left() + frame.width() * mark / kBarScale;
            canvas.line({x, frame.top() - 1}, {x, frame.bottom() + 1}, 1);
            canvas.text(QRectF(x - 5, frame.bottom() + 1, 10, 3.5), small, kCentre,
                        QStringLiteral("%1 %").arg(mark, 0, 'f', 0));
        }
    }
    // Ruled like the information card's table: a frame and the lines between rows and columns.
    canvas.frame(QRectF(kTableLeft, top, right - kTableLeft, bottom - top), 1);
    // Lines fall under the header and under each of the four text rows; the one under the header
    // is the thickest.
    for (int r = 1; r <= 5; ++r) {
        const double y = top + kRowHeight * r;
        canvas.line({kTableLeft, y}, {right, y}, r == 1 ? 1.5 : 0.5);
    }
    for (double x : {winchLeft(0), winchLeft(1)}) {
        canvas.line({x, top}, {x, bottom}, 1);
    }
    return bottom;
}

double ResourceReport::paintForecast(const PageCanvas& canvas, double top) const {
    const QFont caption = captionFont();
    const QFont value = valueFont();
    top = heading(canvas, top, QStringLiteral("4. Расход ресурса и прогноз"));
    const std::pair<const char*, const std::string*> rows[] = {
        {"Данные на дату (последний кадр):", &t().asOf},
        {"Расход ресурса лебедки №1, циклов полной нагрузки:", &t().rate},
        {"Прогноз исчерпания ресурса лебедки №1:", &t().projectedEnd},
    };
    // A caption or a value too long for its column (the rate carries its basis in brackets)
    // takes a second line.
    const auto linesOf = [&canvas](const QFont& font, const QString& text, double width) {
        // A text wider than its column gets two lines, never more, however long it is.
        return canvas.textWidth(font, text) > width ? 2.0 : 1.0;
    };
    constexpr int kTopLeft = Qt::AlignLeft | Qt::AlignTop;
    // Captions get 80 mm (90 − 8 − 2), leaving a 2 mm gap before the values, which run to the page
    // edge.
    const double captionWidth = kValueLeft - kCaptionLeft - 2;
    const double valueWidth = kPageWidthMm - kValueLeft;
    for (const auto& [c, v] : rows) {
        const QString captionText = QString::fromUtf8(c);
        const QString valueText = qs(*v);
        // Both cells take the taller need, so a long value beside a short caption makes the row 12
        // mm and the next row starts below both.
        const double lines = std::max(linesOf(caption, captionText, captionWidth),
                                      linesOf(value, valueText, valueWidth));
        canvas.wrappedText(QRectF(kCaptionLeft, top, captionWidth, kLine * lines), caption,
                           kTopLeft, captionText);
        canvas.wrappedText(QRectF(kValueLeft, top, valueWidth, kLine * lines), value, kTopLeft,
                           valueText);
        top += kLine * lines;
    }
    return top;
}

} // namespace valta9
