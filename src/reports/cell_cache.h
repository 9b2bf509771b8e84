#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QStringView>
#include <optional>

namespace valta9 {

class PageCanvas;

// Lines of a long list, each value set once into glyphs and every line sent to the page as one
// run of glyphs. A page of two thousand frames holds some 25 000 values; shaping each anew and
// sending each as a text of its own took twice the time the sheet may take, while the values
// repeat (loads, masses, dates).
class CellCache {
public:
    // Prepared for drawing on `canvas` in `font`; a change of either starts afresh.
    CellCache& on(const PageCanvas& canvas, const QFont& font);

    // A line whose tops are at `top` (millimetres).
    void beginLine(double top);
    // A value with its left edge at `left`, cut short with an ellipsis at `right` (millimetres);
    // its own width in millimetres.
    double add(double left, double right, QStringView text);
    // Draws what the line holds.
    void endLine();

private:
    struct Cell {
        QList<quint32> glyphs;    // empty when the font lacks a character: drawn as text then
        QList<QPointF> positions; // from the value's own left edge on the baseline
        double widthPx = 0;
    };
    const Cell& cell(QStringView text);

    const PageCanvas* m_canvas = nullptr;
    QFont m_font;
    QRawFont m_raw;
    std::optional<QFontMetricsF> m_metrics;
    int m_dpi = 0;
    double m_pxPerMm = 1;
    bool m_asText = false;
    QHash<QString, Cell> m_cells;
    double m_top = 0;
    QList<quint32> m_lineGlyphs;
    QList<QPointF> m_linePositions;
};

} // namespace valta9
