#include "reports/info_card_report.h"

#include <QPainter>
#include <array>

#include "presentation/load_bands.h"
#include "reports/page_canvas.h"
#include "views/qs.h"

namespace valta9 {

namespace {

constexpr int kLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr int kCentre = Qt::AlignHCenter | Qt::AlignTop;
constexpr int kRight = Qt::AlignRight | Qt::AlignTop;

// A label's box: wide enough for any caption, as tall as its line. Labels size themselves to
// their text, so only the left edge and the top are fixed.
QRectF at(double left, double top, double width = 120) {
    return {left, top, width, 6};
}

// The title lines are centred in a box across the band.
constexpr double kTitleLeft = 3.7;
constexpr double kTitleWidth = 182.6;

// Load table: four columns and fifteen band rows under a header row.
struct Column {
    double left;
    double width;
};
constexpr Column kBands{5.8, 39.7};
constexpr Column kDiagram{44.5, 76.5};
constexpr Column kWinch1{120.7, 33.1};
constexpr Column kWinch2{152.4, 34.4};
constexpr double kHeaderTop = 87.8;
constexpr double kHeaderHeight = 9.3;
constexpr double kFirstRowTop = 97.1;
constexpr double kLastRowTop = 170.7;
constexpr double kRowPitch = (kLastRowTop - kFirstRowTop) / 14;
constexpr double kTableBottom = 175.9;
constexpr double kRuleUnits = 1;

constexpr double kBarLeft = 48.7;
constexpr double kBarHeight = 4.0;

constexpr std::array<const char*, kLoadBands> kBandCaptions{
    "0% < M < 10%",    "10% < M < 20%",   "20% < M < 30%",   "30% < M < 40%",   "40% < M < 50%",
    "50% < M < 60%",   "60% < M < 70%",   "70% < M < 80%",   "80% < M < 90%",   "90% < M < 100%",
    "100% < M < 110%", "110% < M < 120%", "120% < M < 130%", "130% < M < 140%", "140% < M"};

double rowTop(std::size_t row) {
    return kFirstRowTop + kRowPitch * static_cast<double>(row);
}

// The four sentences under the table, each on a line of its own.
constexpr std::array<double, 4> kSentenceTops{177.3, 181.5, 185.7, 190.0};
constexpr double kSentenceLeft = 7.9;

// Assessment block: captions at one left edge, values ending at one right edge.
constexpr double kAssessmentLeft = 29.1;
constexpr double kAssessmentValueRight = 159.5;

} // namespace

QString InfoCardReport::title() const {
    return QStringLiteral("Информационная карта");
}

QRectF InfoCardReport::barFrame(std::size_t row) {
    const double top = rowTop(row) + (kRowPitch - kBarHeight) / 2;
    return {kBarLeft, top, kBarFrameUnits * kLayoutUnitMm, kBarHeight};
}

QRectF InfoCardReport::bar(std::size_t row) const {
    QRectF r = barFrame(row);
    r.setWidth(barWidthUnits(m_card.barPercent.at(row)) * kLayoutUnitMm);
    return r;
}

void InfoCardReport::paintPage(const PageCanvas& canvas, int) const {
    canvas.text(QRectF(kTitleLeft, 2.6, kTitleWidth, 7), reportFont(14, true, true), kCentre,
                QStringLiteral("Информационная карта"));
    canvas.text(QRectF(kTitleLeft, 10.6, kTitleWidth, 6), reportFont(12, true, true), kCentre,
                qs(m_card.recorderLine));
    canvas.text(QRectF(kTitleLeft, 15.9, kTitleWidth, 6), reportFont(12, true, true), kCentre,
                qs(m_card.craneLine));
    paintIdentification(canvas);
    paintLoadTable(canvas);
    paintAssessment(canvas);

    const QFont bold = reportFont(10, true);
    // The blanks and underscores make the places to sign in; they are printed as they stand.
    const QString signature = QStringLiteral("Специалист по обработке информации РП") +
                              QString(22, QLatin1Char(' ')) + QString(18, QLatin1Char('_')) +
                              QString(7, QLatin1Char(' ')) + QLatin1Char('/') +
                              QString(41, QLatin1Char(' ')) + QLatin1Char('/');
    canvas.text(at(1.6, 260.9, 188), bold, kLeft, signature);
    canvas.text(at(110.1, 270.9, 20), bold, kLeft, QStringLiteral("М. П."));
}

void InfoCardReport::paintIdentification(const PageCanvas& canvas) const {
    const QFont heading = reportFont(10, true, true);
    const QFont caption = reportFont(10);
    const QFont value = reportFont(9, true);
    canvas.text(at(10.6, 24.9, 180), heading, kLeft,
                QStringLiteral("1. Иформация о кране, ограничителе грузоподъемности и наладчике"));

    struct Pair {
        double top;
        double captionLeft;
        const char* caption;
        double valueLeft;
        const std::string& value;
        double valueRight; // where the next element on the line starts
    };
    const Pair pairs[] = {
        {31.5, 10.8, "Информацию считал:", 47.6, m_card.name, 121.8},
        {31.5, 122.8, "Удостоверение №", 154.8, m_card.certificate, kPageWidthMm},
        {37.0, 10.6, "Организация:", 34.4, m_card.organisation, 121.8},
        {37.0, 122.8, "Дата считывания:", 154.8, m_card.readingDate, kPageWidthMm},
        {42.9, 10.8, "Кран мостовой №", 41.5, m_card.craneNumber, kPageWidthMm},
        {48.7, 10.6, "Дата ввода крана в эксплуатацию", 66.9, m_card.commissioning, kPageWidthMm},
        {54.2, 10.6, "Дата установки прибора на кран", 66.9, m_card.installation, kPageWidthMm},
        {60.1, 10.6, "Ограничитель №", 41.5, m_card.recorderNumber, kPageWidthMm},
        {65.9, 10.6, "Версия РП:", 41.5, m_card.programVersion, kPageWidthMm},
    };
    for (const Pair& p : pairs) {
        canvas.text(at(p.captionLeft, p.top, p.valueLeft - p.captionLeft), caption, kLeft,
                    QString::fromUtf8(p.caption));
        // The value stands on the caption's baseline although its font is a point smaller.
        const double top = p.top + canvas.ascent(caption) - canvas.ascent(value);
        canvas.fittedText(QRectF(p.valueLeft, top, p.valueRight - p.valueLeft, 6), value, kLeft,
                          qs(p.value));
    }
}

void InfoCardReport::paintLoadTable(const PageCanvas& canvas) const {
    canvas.text(at(10.6, 74.6, 180), reportFont(10, true, true), kLeft,
                QStringLiteral("2. Долговременная информация о параметрах работы крана"));
    canvas.text(QRectF(55.0, 81.5, 79.9, 6), reportFont(10, true, true), kCentre,
                QStringLiteral("Таблица нарабоки крана по степени загрузки"));

    const QFont regular = reportFont(10);
    const QFont bold = reportFont(10, true);
    const auto headerBox = [](Column c) {
        return QRectF(c.left, kHeaderTop, c.width, kHeaderHeight);
    };
    const std::pair<Column, const char*> headers[] = {
        {kBands, "Диапазоны нагрузок"},
        {kDiagram, "Диаграмма циклов нагружения. Лебедка №1"},
        {kWinch1, "Циклы нагружения. Лебедка №1"},
        {kWinch2, " Циклы нагружения. Лебедка №2"},
    };
    for (const auto& [column, text] : headers) {
        canvas.wrappedText(headerBox(column).adjusted(0.5, 0, -0.5, 0), regular, Qt::AlignCenter,
                           QString::fromUtf8(text));
    }

    // Header rules: framed for the captions and counts, top and bottom over the diagram, and
    // top, bottom and right over the second winch.
    canvas.frame(headerBox(kBands), kRuleUnits);
    canvas.frame(headerBox(kWinch1), kRuleUnits);
    const double headerBottom = kHeaderTop + kHeaderHeight;
    for (Column c : {kDiagram, kWinch2}) {
        canvas.line({c.left, kHeaderTop}, {c.left + c.width, kHeaderTop}, kRuleUnits);
        canvas.line({c.left, headerBottom}, {c.left + c.width, headerBottom}, kRuleUnits);
    }
    const double winch2Right = kWinch2.left + kWinch2.width;
    canvas.line({winch2Right, kHeaderTop}, {winch2Right, headerBottom}, kRuleUnits);

    // Body rules: the cells of the captions and of the first winch have both sides, the second
    // winch's cells the right one; every column is closed at the bottom.
    for (double x : {kBands.left, kBands.left + kBands.width, kWinch1.left,
                     kWinch1.left + kWinch1.width, winch2Right}) {
        canvas.line({x, kFirstRowTop}, {x, kTableBottom}, kRuleUnits);
    }
    for (Column c : {kBands, kDiagram, kWinch1, kWinch2}) {
        canvas.line({c.left, kTableBottom}, {c.left + c.width, kTableBottom}, kRuleUnits);
    }

    for (std::size_t row = 0; row < kLoadBands; ++row) {
        const double top = rowTop(row);
        const auto cell = [top](Column c) { return QRectF(c.left, top, c.width, kRowPitch); };
        canvas.text(cell(kBands), regular, Qt::AlignCenter, QString::fromUtf8(kBandCaptions[row]));
        canvas.frame(barFrame(row), 0);
        if (m_card.barPercent[row] > 0) {
            canvas.fill(bar(row), QColor(loadBandColour(row)));
        }
        canvas.fittedText(cell(kWinch1), bold, Qt::AlignCenter, qs(m_card.winch1Cycles[row]));
        canvas.fittedText(cell(kWinch2), bold, Qt::AlignCenter, qs(m_card.winch2Cycles[row]));
    }

    // A hidden view leaves its line blank; the lines below stay where they are.
    for (std::size_t i = 0; i < m_card.sentences.size(); ++i) {
        if (m_card.sentences[i].shown) {
            canvas.fittedText(at(kSentenceLeft, kSentenceTops[i], kPageWidthMm - kSentenceLeft),
                              bold, kLeft, qs(m_card.sentences[i].text));
        }
    }
}

void InfoCardReport::paintAssessment(const PageCanvas& canvas) const {
    canvas.wrappedText(QRectF(28.8, 196.8, 132.3, 10), reportFont(10, true, true),
                       Qt::AlignHCenter | Qt::AlignTop,
                       QStringLiteral("Оценка наработки (выработки краном нормативного срока "
                                      "службы) и режима работы крана по ИСО 4301/1-85"));
    const QFont caption = reportFont(10);
    const QFont value = reportFont(10, true);
    const std::pair<double, const char*> captions[] = {
        {210.1, "Группа классификации (режима) крана в целом по ИСО 4301/1-85"},
        {215.4, "Характеристическе число лебедки №1 (текущее)"},
        {220.9, "Характеристическе число лебедки №2 (текущее)"},
        {226.5, "Характеристическе число нормативное"},
        {231.8, "Класс использования по ИСО 4301/1-85"},
        {237.3, "Режим нагружения крана по ИСО 4301/1-85"},
        {242.9, "Коэффициент распределения нагрузок"},
        {248.4, "Счетчик моточасов"},
    };
    const std::string* values[] = {&m_card.normativeGroup,     &m_card.charNumber1,
                                   &m_card.charNumber2,        &m_card.normativeCharNumber,
                                   &m_card.utilizationClass,   &m_card.loadSpectrumClass,
                                   &m_card.loadSpectrumFactor, &m_card.motorHours};
    for (std::size_t i = 0; i < std::size(captions); ++i) {
        const auto& [top, text] = captions[i];
        const QString label = QString::fromUtf8(text);
        canvas.text(at(kAssessmentLeft, top, kPageWidthMm - kAssessmentLeft), caption, kLeft,
                    label);
        // A value stands right of its caption; a long one may reach back no further than that.
        const double captionEnd = kAssessmentLeft + canvas.textWidth(caption, label) + 1;
        canvas.fittedText(QRectF(captionEnd, top, kAssessmentValueRight - captionEnd, 6), value,
                          kRight, qs(*values[i]));
    }
}

} // namespace valta9
