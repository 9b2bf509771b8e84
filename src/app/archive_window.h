#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/calendar.h"
#include "readings/archive_records.h"
#include "result/problem.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QSpinBox;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QToolButton;
class QGroupBox;
class QVBoxLayout;

namespace valta9 {

class ArchiveService;
class Preferences;
class PrintPrompts;
class Prompts;
class ResourceHistoryChart;
class VisitPlanPanel;

// What the archive window works with, handed over by the main window.
struct ArchiveWindowSetup {
    ArchiveService& archive; // the archive the settings name
    Prompts& prompts;
    PrintPrompts& printPrompts;
    Preferences& preferences;
    std::string point;
    // Shows a stored reading in the main window, as if its file were opened; false when it
    // could not be.
    std::function<bool(const std::vector<std::uint8_t>& file, const QString& label)> openReading;
    // The archive on this computer, shown while the one named cannot be reached; null when
    // there is none apart from it.
    std::function<ArchiveService*()> standIn = [] { return nullptr; };
    // Called once files were added, so that the readings go on where they are sent.
    std::function<void()> added = [] {};
    // The day the plan of visits is made on.
    std::function<Date()> today = localToday;
};

// "Архив кранов": the cranes of the archive, filtered by a text and by a fleet query, sorted by
// any column; the chosen crane's readings over time, who added each and from where, with a
// chart of the used share and the projected date; opening a stored reading, comparing two,
// exporting the list and adding dump files; and on a page of its own the plan of visits. Every
// question to the archive runs in the background; the window tells meanwhile that it waits, and
// what went wrong when the archive cannot answer. The archive the settings name is asked first;
// while it is out of reach this computer's archive is shown, and the status line says so.
class ArchiveWindow : public QWidget {
    Q_OBJECT
public:
    ArchiveWindow(ArchiveWindowSetup setup, QWidget* parent = nullptr);
    ~ArchiveWindow() override;

    // Asks the archive for the crane list again (under the fleet query, when one is set), and
    // for the chosen crane's readings.
    void refresh();
    // Fleet query: the cranes meeting every condition ticked; "Все краны" clears it.
    void runQuery();
    void showAllCranes();
    // Picks dump files and adds them to the archive, the progress shown.
    void addFiles();
    void openSelectedReading();
    void compareSelectedReadings();
    void exportCranes();

    // The crane list as shown (filtered and sorted), and the chosen crane's readings.
    [[nodiscard]] QTableView& cranesView() const { return *Table_Cranes; }
    [[nodiscard]] QTableView& readingsView() const { return *Table_Readings; }
    [[nodiscard]] VisitPlanPanel& planPanel() const { return *m_planPanel; }
    [[nodiscard]] QString stateText() const;
    [[nodiscard]] bool waiting() const { return m_waiting > 0; }
    // Whether the lists come from this computer's archive standing in for the one named.
    [[nodiscard]] bool showsStandIn() const { return m_source != &m_setup.archive; }

signals:
    // Emitted when an answer of the archive has been shown and none is awaited any more.
    void settled();

private:
    void buildQuery(QWidget* parent, QVBoxLayout* layout);
    // Asks `archive` for the crane lists; `unreachable` tells why the one named was passed over.
    void refreshFrom(ArchiveService& archive, std::optional<Problem> unreachable);
    void showListState();
    void pageChanged(int page);
    // Unfolds or folds the fleet query.
    void showQuery(bool shown);
    void showCranes(std::vector<CraneSummary> cranes);
    void loadReadings();
    void showReadings(std::vector<StoredReading> readings);
    [[nodiscard]] std::optional<CraneSummary> chosenCrane() const;
    [[nodiscard]] std::vector<const StoredReading*> chosenReadings() const;
    void updateButtons();
    void setState(const QString& text, bool failed);
    void startWaiting(const QString& text);
    void stopWaiting();

    ArchiveWindowSetup m_setup;
    ArchiveService* m_source; // the archive the lists came from
    std::optional<FleetQuery> m_query;
    std::vector<CraneSummary> m_cranes;
    std::vector<StoredReading> m_readings;
    std::string m_readingsOf; // crane and recorder number of m_readings
    QString m_listState;      // what the status line says of the crane list
    // Why the archive named could not be reached, while the crane list is of a stand-in.
    std::optional<Problem> m_unreachable;
    int m_waiting = 0;

    QTabWidget* Tabs_Archive = nullptr;
    VisitPlanPanel* m_planPanel = nullptr;
    QLineEdit* Edit_Find = nullptr;
    QToolButton* Button_Query = nullptr;
    QGroupBox* GroupBox_Query = nullptr;
    QCheckBox* CB_Overload = nullptr;
    QSpinBox* SE_Overload = nullptr;
    QDateEdit* DE_From = nullptr;
    QDateEdit* DE_To = nullptr;
    QCheckBox* CB_Used = nullptr;
    QSpinBox* SE_Used = nullptr;
    QCheckBox* CB_LifeEnd = nullptr;
    QSpinBox* SE_LifeEnd = nullptr;
    QStandardItemModel* m_craneModel = nullptr;
    QSortFilterProxyModel* m_craneFilter = nullptr;
    QTableView* Table_Cranes = nullptr;
    QStandardItemModel* m_readingModel = nullptr;
    QTableView* Table_Readings = nullptr;
    ResourceHistoryChart* m_chart = nullptr;
    QPushButton* Button_Open = nullptr;
    QPushButton* Button_Compare = nullptr;
    QPushButton* Button_Export = nullptr;
    QProgressBar* ProgressBar_Import = nullptr;
    QLabel* Label_State = nullptr;
};

} // namespace valta9
