#pragma once

#include <QWidget>

#include "model/loaded_image.h"
#include "views/relay_marks_item.h"

class QChart;
class QChartView;
class QCheckBox;
class QLineSeries;
class QValueAxis;

namespace valta9 {

// The sub-tab "Реле и ограничения": Chart_Rele with the marks of the inputs and relays set in each
// frame, on eight levels.
class ReleChartPage : public QWidget {
    Q_OBJECT
public:
    explicit ReleChartPage(QWidget* parent = nullptr);

    // Empties and refills the marks from the ring, sets the title from the identification.
    void fill(const LoadedImage& image);
    // Back to the design: no marks, the design-time title.
    void clear();

    [[nodiscard]] QChart* chart() const;
    [[nodiscard]] QChartView* chartView() const;

    // The item that draws the marks, with the frames of every level.
    [[nodiscard]] RelayMarksItem* marksItem() const { return m_marks; }

signals:
    // A mark was clicked: the frame number it stands for.
    void frameClicked(int frame);

private slots:
    // Undoes any zoom: both axes back to the whole ring and all levels.
    void showWholeChart();

private:
    // A left press on the viewport is looked up among the marks before the rubber band starts.
    bool eventFilter(QObject* watched, QEvent* event) override;

    QChart* m_chart; // given to the view at its construction, so it makes no chart of its own
    QChartView* Chart_Rele;
    QValueAxis* m_axisX;
    QValueAxis* m_axisY;
    // Zooming acts on the domains of series, so the marks need one, empty and hidden.
    QLineSeries* m_domainSeries;
    RelayMarksItem* m_marks;
};

} // namespace valta9
