/*
 * Draws rows of short texts quickly. on() binds the cache to a canvas and font, and clears the
 * per-text cache when the device's DPI or the font changes. cell() measures each distinct text
 * once and, where the raw font covers every character, shapes it into glyphs with offsets.
 * beginLine, add and endLine gather the glyphs of one line and draw them as a single glyph run.
 * Calls must start with on(), then run beginLine, any number of add calls and endLine for each
 * line.
 */
#include "reports/cell_cache.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include "reports/page_canvas.h"

namespace valta9 {

CellCache& CellCache::on(const PageCanvas& canvas, const QFont& font) {
    const int dpi = canvas.painter().device()->logicalDpiX();
    // Cached widths and glyphs depend on both device resolution and font, so either change
    // discards them.
    if (dpi != m_dpi || font != m_font) {
        m_cells.clear();
        m_dpi = dpi;
        m_font = font;
        // The font is resolved for the paint device, so the raw glyph advances match the page's
        // pixels.
        m_raw = QRawFont::fromFont(QFont(font, canvas.painter().device()));
    }
    m_canvas = &canvas;
    const QPaintEngine* engine = canvas.painter().paintEngine();
    // When drawing is recorded into a picture, every value goes out as plain text instead of
    // glyphs.
    m_asText = engine != nullptr && engine->type() == QPaintEngine::Picture;
    m_metrics.emplace(font, canvas.painter().device());
    // Pixels per millimetre, taken from where the canvas maps 1 mm along x.
    m_pxPerMm = canvas.toDevice(QPointF(1, 0)).x();
    canvas.painter().setFont(font);
    canvas.painter().setPen(Qt::black);
    return *this;
}

const CellCache::Cell& CellCache::cell(QStringView text) {
    const QString key = text.toString();
    auto found = m_cells.constFind(key);
    if (found != m_cells.constEnd()) {
        return *found;
    }
    Cell made;
    made.widthPx = m_metrics->horizontalAdvance(key);
    QList<quint32> glyphs = m_raw.isValid() ? m_raw.glyphIndexesForString(key) : QList<quint32>();
    // Glyph 0 marks a character the font lacks. A glyph count that differs from the string length
    // is also refused, so glyphs are kept only when each character has its own glyph.
    if (!glyphs.isEmpty() && !glyphs.contains(0) && glyphs.size() == key.size()) {
        const QList<QPointF> advances = m_raw.advancesForGlyphIndexes(glyphs);
        QPointF pen;
        // Each glyph's offset is the sum of the advances before it, measured from the value's left
        // edge on the baseline.
        for (const QPointF& advance : advances) {
            made.positions << pen;
            pen += advance;
        }
        made.glyphs = std::move(glyphs);
    }
    return *m_cells.insert(key, made);
}

void CellCache::beginLine(double top) {
    m_top = top;
    m_lineGlyphs.clear();
    m_linePositions.clear();
}

double CellCache::add(double left, double right, QStringView text) {
    const Cell& c = cell(text);
    const double widthMm = c.widthPx / m_pxPerMm;
    // The origin sits on the baseline: the top of the line in device pixels, plus the font's
    // ascent.
    const QPointF origin =
        m_canvas->toDevice(QPointF(left, m_top)) + QPointF(0, m_metrics->ascent());
    // Glyphs are queued only when the whole value fits. The width returned is the value's full
    // width either way, even when the value is drawn elided.
    if (left + widthMm <= right && !c.glyphs.isEmpty() && !m_asText) {
        m_lineGlyphs << c.glyphs;
        for (const QPointF& p : c.positions) {
            m_linePositions << origin + p;
        }
    } else {
        // Wider than its room, or outside the font: as text, cut short where it must be.
        const QString shown = text.toString();
        m_canvas->painter().drawText(
            origin, widthMm <= right - left
                        ? shown
                        : m_metrics->elidedText(shown, Qt::ElideRight, (right - left) * m_pxPerMm));
    }
    return widthMm;
}

void CellCache::endLine() {
    // A line with no queued glyphs draws nothing. The queues are emptied by the next beginLine,
    // not here.
    if (m_lineGlyphs.isEmpty()) {
        return;
    }
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setGlyphIndexes(m_lineGlyphs);
    run.setPositions(m_linePositions);
    // Positions are already absolute device coordinates, so the run is drawn from (0, 0).
    m_canvas->painter().drawGlyphRun(QPointF(0, 0), run);
}

} // namespace valta9
