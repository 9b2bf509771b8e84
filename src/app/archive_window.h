#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "readings/archive_records.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QSpinBox;
class QStandardItemModel;
class QTableView;
class QToolButton;
class QGroupBox;
class QVBoxLayout;

namespace valta9 {

class ArchiveService;
class Preferences;
class Prompts;
class ResourceHistoryChart;

// What the archive window works with, handed over by the main window.
struct ArchiveWindowSetup {
    ArchiveService& archive;
    Prompts& prompts;
    Preferences& preferences;
    std::string point;
    // Shows a stored reading in the main window, as if its file were opened; false when it
    // could not be.
    std::function<bool(const std::vector<std::uint8_t>& file, const QString& label)> openReading;
};

// "Архив кранов": the cranes of the archive, filtered by a text and by a fleet query, sorted by
// any column; the chosen crane's readings over time with a chart of the used share and the
// projected date; opening a stored reading, comparing two, exporting the list and adding dump
// files. Every question to the archive runs in the background; the window tells meanwhile that
// it waits, and what went wrong when the archive cannot answer.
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
    [[nodiscard]] QString stateText() const;
    [[nodiscard]] bool waiting() const { return m_waiting > 0; }

signals:
    // Emitted when an answer of the archive has been shown and none is awaited any more.
    void settled();

private:
    void buildQuery(QWidget* parent, QVBoxLayout* layout);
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
    std::optional<FleetQuery> m_query;
    std::vector<CraneSummary> m_cranes;
    std::vector<StoredReading> m_readings;
    std::string m_readingsOf; // crane and recorder number of m_readings
    QString m_listState;      // what the status line says of the crane list
    int m_waiting = 0;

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
