#pragma once

#include <array>
#include <optional>
#include <utility>

#include "model/loaded_image.h"
#include "presentation/chart_data.h"
#include "views/chart_page.h"
#include "views/param_lines_item.h"

class QChart;
class QChartView;
class QCheckBox;
class QLineSeries;
class QValueAxis;

namespace valta9 {

// The sub-tab "Параметры": Chart_Param with its eight lines and the panel of check boxes that
// switch them.
class ParamChartPage : public ChartPage {
    Q_OBJECT
public:
    explicit ParamChartPage(QWidget* parent = nullptr);

    // Empties and refills every line from the ring, sets the title from the identification.
    void fill(const LoadedImage& image) override;
    // Back to the design: no points, the design-time title. The check boxes keep their state.
    void clear() override;
    // The check boxes back to their defaults, with the lines they switch.
    void resetCheckBoxes();

    [[nodiscard]] QChart* chart() const override;
    [[nodiscard]] QChartView* chartView() const override;

    // Undoes any zoom and puts back the automatic ranges.
    void showWholeChart() override;

    // The item that draws the lines, with their values per frame.
    [[nodiscard]] ParamLinesItem* linesItem() const { return m_lines; }

private:
    static constexpr std::size_t kCheckBoxes = 6;

    [[nodiscard]] std::optional<int> frameAt(QPointF chartPos) const override;

    void showLinesOf(std::size_t box, bool shown);
    // One y range for all lines: what the visible ones reach, with a little room.
    void updateValueRange();

    QChart* m_chart; // given to the view at its construction, so it makes no chart of its own
    QChartView* Chart_Param;
    QValueAxis* m_axisX;
    QValueAxis* m_axisY;
    // Empty: they carry the lines' names and colours to the printed legend and give the zoom its
    // domain; the item draws the lines.
    std::array<QLineSeries*, kParamLines> m_series{};
    ParamLinesItem* m_lines;
    std::array<QCheckBox*, kCheckBoxes> m_boxes{};
    // Lowest and highest value of each line since the last fill; empty lines have none.
    std::array<std::optional<std::pair<double, double>>, kParamLines> m_extents{};
    std::pair<double, double> m_valueRange{0, 100};
};

} // namespace valta9
