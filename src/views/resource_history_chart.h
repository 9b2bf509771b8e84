#pragma once

#include <QChartView>

#include "presentation/resource_history.h"

namespace valta9 {

// A crane's used share over time: a line per winch through its readings, the limits of 80 and
// 100 %, and winch 1's projection from its latest reading to the day it reaches 100 %.
class ResourceHistoryChart : public QChartView {
    Q_OBJECT
public:
    explicit ResourceHistoryChart(QWidget* parent = nullptr);

    void showHistory(const ResourceHistory& history);
    void clear();

private:
    void replaceChart(QChart* chart);
};

} // namespace valta9
