#pragma once

#include <QGroupBox>
#include <array>
#include <string_view>

#include "analysis/resource_assessment.h"

class QLabel;
class QProgressBar;

namespace valta9 {

// The group "Оценка остаточного ресурса" of the page "Служебная": how much of its design duty
// each winch has used and has left, its state, the rate of use and the day winch 1 reaches the
// norm. Empty until a dump is open.
class ResourceGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit ResourceGroup(QWidget* parent = nullptr);

    void showAssessment(const ResourceAssessment& assessment, std::string_view point);
    void clear();

private:
    struct WinchRow {
        QProgressBar* bar = nullptr;
        QLabel* used = nullptr;
        QLabel* remaining = nullptr;
        QLabel* state = nullptr;
    };
    std::array<WinchRow, 2> m_winches{};
    QLabel* m_asOf = nullptr;
    QLabel* m_rate = nullptr;
    QLabel* m_end = nullptr;
    QLabel* m_above = nullptr;
};

} // namespace valta9
