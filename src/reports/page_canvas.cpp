/*
 * Converts millimetre layouts into drawing on a paint device. The canvas takes pixels per
 * millimetre from the device's logical DPI on each axis. Every drawing call converts its rectangle
 * or points through toDevice, while fonts are set at their point sizes without scaling. The
 * measuring calls go the other way, dividing font metrics taken on the same device by the same
 * factors, so the sizes the layouts get back match what is drawn. Each drawing call sets its own
 * font, pen and brush, so none relies on painter state left by an earlier call.
 */
#include "reports/page_canvas.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <algorithm>

namespace valta9 {

QPageLayout reportPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kPageMarginMm, kPageMarginMm, kPageMarginMm, kPageMarginMm),
                       QPageLayout::Millimeter);
}

QFont reportFont(double points, bool bold, bool italic) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

PageCanvas::PageCanvas(QPainter& painter)
    : m_painter(painter), m_pxPerMmX(painter.device()->logicalDpiX() / 25.4),
      m_pxPerMmY(painter.device()->logicalDpiY() / 25.4) {}

QRectF PageCanvas::toDevice(const QRectF& mm) const {
    return {mm.x() * m_pxPerMmX, mm.y() * m_pxPerMmY, mm.width() * m_pxPerMmX,
            mm.height() * m_pxPerMmY};
}

QPointF PageCanvas::toDevice(QPointF mm) const {
    return {mm.x() * m_pxPerMmX, mm.y() * m_pxPerMmY};
}

double PageCanvas::lineHeight(const QFont& font) const {
    // Metrics are taken on the device itself, so they match the text as it is drawn at that
    // resolution.
    return QFontMetricsF(font, m_painter.device()).lineSpacing() / m_pxPerMmY;
}

double PageCanvas::textWidth(const QFont& font, const QString& text) const {
    return QFontMetricsF(font, m_painter.device()).horizontalAdvance(text) / m_pxPerMmX;
}

double PageCanvas::ascent(const QFont& font) const {
    return QFontMetricsF(font, m_painter.device()).ascent() / m_pxPerMmY;
}

void PageCanvas::text(const QRectF& mm, const QFont& font, int flags, const QString& text) const {
    m_painter.setFont(font);
    m_painter.setPen(Qt::black);
    // TextDontClip lets a text wider than its box run past the edges instead of being cut.
    m_painter.drawText(toDevice(mm), flags | Qt::TextSingleLine | Qt::TextDontClip, text);
}

void PageCanvas::fittedText(const QRectF& mm, const QFont& font, int flags,
                            const QString& text) const {
    const QFontMetricsF metrics(font, m_painter.device());
    // The room is in device pixels, the same unit the metrics use.
    const double room = mm.width() * m_pxPerMmX;
    this->text(mm, font, flags,
               metrics.horizontalAdvance(text) <= room
                   ? text
                   : metrics.elidedText(text, Qt::ElideRight, room));
}

void PageCanvas::wrappedText(const QRectF& mm, const QFont& font, int flags,
                             const QString& text) const {
    m_painter.setFont(font);
    m_painter.setPen(Qt::black);
    m_painter.drawText(toDevice(mm), flags | Qt::TextWordWrap, text);
}

void PageCanvas::line(QPointF from, QPointF to, double unitsWide) const {
    // Widths are in layout units. At 1200 dpi, one unit is 0.2646 mm × 47.24 ≈ 12.5 px, so the
    // footer rule's 2 units are about 25 px. A width of 0 gives Qt's one-pixel cosmetic pen.
    QPen pen(Qt::black, unitsWide * kLayoutUnitMm * m_pxPerMmX);
    // A flat cap ends the line at its end points, not half a pen width beyond them.
    pen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(pen);
    m_painter.drawLine(toDevice(from), toDevice(to));
}

void PageCanvas::frame(const QRectF& mm, double unitsWide) const {
    QPen pen(Qt::black, unitsWide * kLayoutUnitMm * m_pxPerMmX);
    pen.setJoinStyle(Qt::MiterJoin);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(toDevice(mm));
}

void PageCanvas::fill(const QRectF& mm, QColor colour) const {
    // A cosmetic pen in the fill colour keeps the rectangle's edge the same colour as its inside.
    QPen pen(colour, 0);
    m_painter.setPen(pen);
    m_painter.setBrush(colour);
    m_painter.drawRect(toDevice(mm));
}

void PageCanvas::pageNumber(double top, int number) const {
    constexpr double kCaptionLeft = 169.6;
    constexpr double kNumberLeft = 186.8;
    const QFont font = reportFont(10);
    const QString digits = QString::number(number);
    // A number of two digits and more moves left rather than past the margin.
    const double left = std::min(kNumberLeft, kPageWidthMm - textWidth(font, digits));
    // The caption's box reaches only to the number's left edge.
    text(QRectF(kCaptionLeft, top, left - kCaptionLeft, 6), font, Qt::AlignLeft | Qt::AlignTop,
         QStringLiteral("Страница"));
    text(QRectF(left, top, kPageWidthMm - left, 6), font, Qt::AlignLeft | Qt::AlignTop, digits);
}

} // namespace valta9
