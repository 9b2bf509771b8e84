#include "views/resource_history_chart.h"

#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QTimeZone>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "views/qs.h"
#include "views/widgets.h"

namespace valta9 {

namespace {

// A day at noon UTC: the axis labels it in local time, and no time zone moves noon to another day.
qreal msecs(Date day) {
    const auto ymd = std::chrono::year_month_day(day);
    const QDate date(int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())));
    return static_cast<qreal>(QDateTime(date, QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch());
}

} // namespace

ResourceHistoryChart::ResourceHistoryChart(QWidget* parent) : QChartView(parent) {
    setObjectName(QStringLiteral("Chart_Resource"));
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(320, 200);
    clear();
}

void ResourceHistoryChart::clear() {
    auto* chart = new QChart;
    fitChartToPage(chart);
    chart->legend()->hide();
    chart->setTitle(QStringLiteral("Выберите кран, чтобы увидеть выработку его ресурса"));
    replaceChart(chart);
}

void ResourceHistoryChart::showHistory(const ResourceHistory& history) {
    auto* chart = new QChart;
    fitChartToPage(chart);
    chart->setTitle(history.projection.empty()
                        ? qs(history.title).toHtmlEscaped()
                        : qs(history.title).toHtmlEscaped() + QStringLiteral("<br>") +
                              qs(history.projection).toHtmlEscaped());
    chart->legend()->setAlignment(Qt::AlignBottom);

    std::vector<QXYSeries*> series;
    double top = 110;
    const QColor colours[] = {QColor(0x1f, 0x5f, 0xbf), QColor(0x7f, 0x3f, 0xaf)};
    for (int winch = 0; winch < 2; ++winch) {
        auto* line = new QLineSeries;
        line->setName(QStringLiteral("Лебедка №%1").arg(winch + 1));
        line->setPen(QPen(colours[winch], 2));
        line->setPointsVisible(true);
        for (const ResourceHistory::Point& p : history.points) {
            const auto& used = winch == 0 ? p.used1 : p.used2;
            if (used) {
                line->append(msecs(p.asOf), *used);
                top = std::max(top, *used + 10);
            }
        }
        series.push_back(line);
    }
    qreal first = 0;
    qreal last = 0;
    if (!history.points.empty()) {
        first = msecs(history.points.front().asOf);
        last = msecs(history.points.back().asOf);
    }
    const ResourceHistory::Point* latest =
        history.points.empty() ? nullptr : &history.points.back();
    if (latest != nullptr && latest->used1 && history.projectedEnd) {
        // The time axis reaches the projected day, where the projection meets the 100 % line:
        // an axis that stopped short would show a date the title contradicts.
        const qreal from = msecs(latest->asOf);
        const qreal to = std::max(from, msecs(*history.projectedEnd));
        auto* projection = new QLineSeries;
        projection->setName(QStringLiteral("Прогноз"));
        projection->setPen(QPen(colours[0], 1.5, Qt::DashLine));
        projection->append(from, *latest->used1);
        projection->append(to, 100.0);
        series.push_back(projection);
        last = std::max(last, to);
    }
    // A single day would give the axis no span; a month either side keeps the point inside.
    constexpr qreal kMonth = 30.0 * 24 * 3600 * 1000;
    if (last - first < kMonth) {
        first -= kMonth;
        last += kMonth;
    }
    for (const auto& [percent, colour, name] :
         {std::tuple{80.0, QColor(0xe0, 0x9a, 0x1f), QStringLiteral("80 %")},
          std::tuple{100.0, QColor(0xd0, 0x30, 0x30), QStringLiteral("100 %")}}) {
        auto* limit = new QLineSeries;
        limit->setName(name);
        limit->setPen(QPen(colour, 1, Qt::DotLine));
        limit->append(first, percent);
        limit->append(last, percent);
        series.push_back(limit);
    }

    auto* x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("dd.MM.yyyy"));
    x->setRange(QDateTime::fromMSecsSinceEpoch(qint64(first), QTimeZone::utc()),
                QDateTime::fromMSecsSinceEpoch(qint64(last), QTimeZone::utc()));
    x->setTickCount(5);
    auto* y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%.0f %%"));
    y->setRange(0, std::ceil(top / 10) * 10);
    y->setTickCount(std::min(13, int(std::ceil(top / 10)) + 1));
    // Beside a date axis Qt Charts leaves the value labels too little room and cuts them all to
    // "..."; whole, they take the room they need.
    y->setTruncateLabels(false);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QXYSeries* s : series) {
        chart->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
    }
    replaceChart(chart);
}

void ResourceHistoryChart::replaceChart(QChart* chart) {
    // The view takes the new chart but leaves the one it showed before to its caller.
    QChart* previous = this->chart();
    setChart(chart);
    delete previous;
}

} // namespace valta9
