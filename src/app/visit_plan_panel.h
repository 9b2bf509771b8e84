#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "analysis/calendar.h"
#include "readings/archive_records.h"
#include "readings/visit_plan.h"

class QLabel;
class QPushButton;
class QSpinBox;
class QStandardItemModel;
class QTableView;

namespace valta9 {

class Preferences;
class PrintPrompts;
class Prompts;

// What the plan of visits works with, handed over by the archive window.
struct VisitPlanSetup {
    Prompts& prompts;
    PrintPrompts& printPrompts;
    Preferences& preferences;
    std::string point;
    std::function<Date()> today; // the day the plan is made on
};

// "План обследований": the archive's cranes due for a visit within a horizon of months chosen in
// a spin box, sorted by the day they are due by, with the reasons; printed as a list through the
// print preview, exported to XLSX or CSV. The rules are the Qt-free planVisits.
class VisitPlanPanel : public QWidget {
    Q_OBJECT
public:
    explicit VisitPlanPanel(VisitPlanSetup setup, QWidget* parent = nullptr);
    ~VisitPlanPanel() override;

    // Every crane of the archive `archiveName`, which the plan is made from.
    void showCranes(std::vector<CraneSummary> cranes, std::string archiveName);

    // The print preview of the plan as shown.
    void printPlan();
    // Asks for a file and writes the plan as shown to XLSX or CSV.
    void exportPlan();

    [[nodiscard]] QTableView& planView() const { return *Table_Plan; }
    [[nodiscard]] const std::vector<PlannedVisit>& plan() const { return m_plan; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void replan();

    VisitPlanSetup m_setup;
    std::vector<CraneSummary> m_cranes;
    std::string m_archiveName;
    std::vector<PlannedVisit> m_plan;
    Date m_madeOn{};

    QSpinBox* SE_Horizon = nullptr;
    QPushButton* Button_Print = nullptr;
    QPushButton* Button_Export = nullptr;
    QLabel* Label_Count = nullptr;
    QStandardItemModel* m_model = nullptr;
    QTableView* Table_Plan = nullptr;
};

} // namespace valta9
