#pragma once

#include <QPointF>
#include <QWidget>
#include <optional>

#include "model/loaded_image.h"

class QChart;
class QChartView;

namespace valta9 {

// What the window and the print commands need of a page with a chart of the frames: filling it
// from a dump, emptying it, its chart for printing, and the frame a click on it picks.
class ChartPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Empties and refills the chart from the ring, the title from the identification.
    virtual void fill(const LoadedImage& image) = 0;
    // Back to the design: nothing drawn, the design-time title.
    virtual void clear() = 0;
    // Undoes any zoom.
    virtual void showWholeChart() = 0;
    [[nodiscard]] virtual QChart* chart() const = 0;
    [[nodiscard]] virtual QChartView* chartView() const = 0;

signals:
    // A point of the chart was clicked: the frame number it stands for.
    void frameClicked(int frame);

protected:
    // Shows `oneLine` as the chart's title: on one line where the chart is wide enough for it,
    // on two (before " по данным") where it is not, as on a small screen at a large scale,
    // rather than cut the recorder's number off. pickFramesOnPress() must have named the view.
    void setChartTitle(const QString& oneLine);
    // The frame drawn at a position of the chart, if any.
    [[nodiscard]] virtual std::optional<int> frameAt(QPointF chartPos) const = 0;
    // Looks a left press on the view up with frameAt() before the rubber band starts: the items
    // that draw the frames take no mouse buttons, so that the band can start on them.
    void pickFramesOnPress(QChartView* view);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitTitle();

    QChartView* m_pickedView = nullptr;
    QString m_title;
};

} // namespace valta9
