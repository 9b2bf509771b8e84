#pragma once

#include "model/loaded_image.h"
#include "views/chart_page.h"
#include "views/relay_marks_item.h"

class QChart;
class QChartView;
class QCheckBox;
class QLineSeries;
class QValueAxis;

namespace valta9 {

// The sub-tab "Реле и ограничения": Chart_Rele with the marks of the inputs and relays set in each
// frame, on eight levels.
class ReleChartPage : public ChartPage {
    Q_OBJECT
public:
    explicit ReleChartPage(QWidget* parent = nullptr);

    // Empties and refills the marks from the ring, sets the title from the identification.
    void fill(const LoadedImage& image) override;
    // Back to the design: no marks, the design-time title.
    void clear() override;

    [[nodiscard]] QChart* chart() const override;
    [[nodiscard]] QChartView* chartView() const override;

    // The item that draws the marks, with the frames of every level.
    [[nodiscard]] RelayMarksItem* marksItem() const { return m_marks; }

    // Undoes any zoom: both axes back to the whole ring and all levels.
    void showWholeChart() override;

private:
    [[nodiscard]] std::optional<int> frameAt(QPointF chartPos) const override;

    QChart* m_chart; // given to the view at its construction, so it makes no chart of its own
    QChartView* Chart_Rele;
    QValueAxis* m_axisX;
    QValueAxis* m_axisY;
    // Zooming acts on the domains of series, so the marks need one, empty and hidden.
    QLineSeries* m_domainSeries;
    RelayMarksItem* m_marks;
};

} // namespace valta9
