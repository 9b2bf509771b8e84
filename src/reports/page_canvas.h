#pragma once

#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QRectF>
#include <QString>

class QPainter;

namespace valta9 {

// Every report page: A4 portrait with 10 mm margins, drawn in millimetres from the top-left
// corner of the area inside the margins.
inline constexpr double kPageWidthMm = 190;
inline constexpr double kPageHeightMm = 277;
inline constexpr double kPageMarginMm = 10;

// The layouts' own unit for sizes set at run time and for pen widths: 1/96 inch.
inline constexpr double kLayoutUnitMm = 25.4 / 96;

[[nodiscard]] QPageLayout reportPageLayout();

// Arial at `points`, the reports' one family; fontconfig stands a metric twin in for it.
[[nodiscard]] QFont reportFont(double points, bool bold = false, bool italic = false);

// Draws on one page of a paint device in millimetres, whatever the device's resolution: fonts
// keep their point sizes because nothing is scaled, only positions are converted.
class PageCanvas {
public:
    explicit PageCanvas(QPainter& painter);

    [[nodiscard]] QPainter& painter() const { return m_painter; }
    [[nodiscard]] QRectF toDevice(const QRectF& mm) const;
    [[nodiscard]] QPointF toDevice(QPointF mm) const;

    // Height of one line of `font` and width of `text` in it, in millimetres.
    [[nodiscard]] double lineHeight(const QFont& font) const;
    [[nodiscard]] double textWidth(const QFont& font, const QString& text) const;

    // Height above the baseline of `font`, in millimetres.
    [[nodiscard]] double ascent(const QFont& font) const;

    // One line of text in the box `mm`, aligned by `flags`; a text wider than its box runs over
    // its edges as a label that sizes itself to its text would.
    void text(const QRectF& mm, const QFont& font, int flags, const QString& text) const;
    // The same, but a text wider than its box is cut short with an ellipsis rather than run into
    // its neighbours: for values, whose length the data decides.
    void fittedText(const QRectF& mm, const QFont& font, int flags, const QString& text) const;
    // Several lines, broken between words to fit the box's width.
    void wrappedText(const QRectF& mm, const QFont& font, int flags, const QString& text) const;

    // A ruled line `unitsWide` layout units thick; 0 is the thinnest line the device draws.
    void line(QPointF from, QPointF to, double unitsWide = 1) const;
    void frame(const QRectF& mm, double unitsWide) const;
    void fill(const QRectF& mm, QColor colour) const;

    // "Страница" and the page number at the foot of a list, inside the page's right edge.
    void pageNumber(double top, int number) const;

private:
    QPainter& m_painter;
    double m_pxPerMmX;
    double m_pxPerMmY;
};

} // namespace valta9
