#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/resource_assessment.h"
#include "app/archive_sync.h"
#include "app/operator_dialog.h"
#include "archive/archive_location.h"
#include "model/loaded_image.h"
#include "presentation/view_texts.h"

class QAction;
class QStatusBar;
class QLabel;
class QMenu;
class QProgressBar;
class QTabWidget;
class QTextBrowser;

namespace valta9 {

class ArchiveService;
class ArchiveWindow;
class ChartPage;
class FramePage;
class HelpWindow;
class OverloadPage;
class ParamChartPage;
class Preferences;
class PrintCommands;
class PrintPrompts;
class Prompts;
class ReleChartPage;
class ServicePage;
class SettingsPage;
class TransferCommand;

// What the reading command shows its stages in and asks with: the window's own widgets, handed
// over rather than looked up by name.
struct TransferView {
    QWidget* window = nullptr; // the parent of its dialogs, whose commands wait meanwhile
    QStatusBar* statusBar = nullptr;
    QLabel* statusText = nullptr;   // panel 1
    QLabel* versionPanel = nullptr; // panel 2
    QProgressBar* progress = nullptr;
    OperatorFields operatorFields;
};

// The main window: its pages, menu and status bar, and the commands that fill them from the
// one loaded dump it owns.
class TForm_Main : public QMainWindow {
    Q_OBJECT
public:
    // `printPrompts` answers the print dialogs; when null the real dialogs are shown.
    // `preferences` keeps the recent files, folders and the window's size between runs; when
    // null nothing is kept.
    explicit TForm_Main(Prompts& prompts, QWidget* parent = nullptr,
                        PrintPrompts* printPrompts = nullptr, Preferences* preferences = nullptr);
    ~TForm_Main() override;

    // Opens a dump; a file that cannot be opened or is refused shows its message and changes
    // nothing. Returns whether the file was opened.
    bool openFile(const QString& path);
    bool openFile(const std::filesystem::path& path);

    // Opens a reading the archive gave back, as if its file had been opened; it is in the
    // archive already, so it is not recorded again. `label` names it in the title and the
    // status bar.
    bool openReading(const std::vector<std::uint8_t>& file, const QString& label);

    [[nodiscard]] const LoadedImage& image() const { return *m_image; }
    // The remaining resource of the dump shown, with the rate the archive gives once it has
    // answered.
    [[nodiscard]] const ResourceAssessment& assessment() const { return m_assessment; }
    [[nodiscard]] QString statusText(int panel) const;
    // The decimal separator of the user's locale, which every number the window shows uses.
    [[nodiscard]] const std::string& decimalPoint() const { return m_point; }
    [[nodiscard]] TransferView transferView();
    [[nodiscard]] OperatorFields operatorFields() const;
    // What the window's views show: the texts last put into them, with what the operator's
    // fields hold now, as the operator may have typed there since.
    [[nodiscard]] ViewTexts shownTexts() const;
    [[nodiscard]] Preferences& preferences() const { return *m_preferences; }

    void Menu_OpenClick();
    void ClearAll();
    void Chart_ParamClickSeries(int frame);
    void Menu_DOREN4Click();
    // "Перейти к кадру...": by number, or by date and time.
    void goToFrame();
    // The reading command comes once Form_saver, created after the window, exists.
    void setTransferCommand(TransferCommand* command);
    // A dump a reading has just saved: recorded in the archive and offered to be opened.
    void offerToOpen(const QString& path);
    // The archive the settings name (`archive`, which the archive window shows), the archive used
    // when they name none, and the archive on this computer (`local`). Every dump opened or
    // read is recorded in the local archive at once and sent on to the one named when that is
    // another (see ArchiveSync), every `sendInterval` too; without a local archive it is
    // recorded in the one named. Null until set, when nothing is recorded. All of it happens in
    // the background: the window goes on at once, and the status bar tells how it went.
    void setArchive(ArchiveService* archive, archive::ArchiveLocation fallback,
                    ArchiveService* local = nullptr,
                    std::chrono::milliseconds sendInterval = kSendInterval);
    // Sends what waits now, as the timer would.
    void sendReadings();
    // "Архив → Архив кранов...": one archive window beside the main window.
    void showArchive();
    [[nodiscard]] ArchiveWindow* archiveWindow() const;
    // What the status bar says of the last recording and of what waits to be sent: "Архив:
    // записано", "Архив: не записано", "Архив: 3 чтения ждут отправки".
    [[nodiscard]] QString archiveState() const;
    // The whole text behind a notice in red: why a reading was not recorded or sent.
    [[nodiscard]] QString archiveStateDetails() const { return m_archiveDetails; }
    // "Файл → Экспорт": the frames or the overload records of the dump shown, to CSV or XLSX.
    void exportFrames();
    void exportOverloads();

protected:
    // Also where a dump dropped on any of its widgets is opened.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Shows a dump just decoded in place of the one shown; `recorded` is the file's bytes for
    // the archive, none for a reading that came from it.
    void showDump(std::shared_ptr<LoadedImage> next, OpenReport report,
                  std::optional<std::vector<std::uint8_t>> recorded);
    void record(std::vector<std::uint8_t> file, const std::string& fileName);
    // Asks the archive for the crane's earlier readings, for the rate of the dump shown.
    void rateFromArchive();
    // What the status bar tells of the recording of the dump shown; it tells what waits to be
    // sent instead while anything does.
    void setRecordState(const QString& text, const QString& details, bool failed,
                        bool underWay = false);
    void showArchiveState();
    void setArchiveState(const QString& text, const QString& details, bool failed);
    void exportTable(bool frames);
    void chooseArchiveFiles();
    void editArchiveSettings();
    void buildMenu();
    void buildPages();
    void clearViews();
    void showFrameInTable(int frame);
    void setDumpCommandsEnabled(bool enabled);
    void updateRecentMenu();
    void updateTitle();
    void showIntegrity();
    void M_HelpClick();
    void M_AboutClick();

    Prompts& m_prompts;
    std::unique_ptr<Preferences> m_ownPreferences;
    Preferences* m_preferences;
    // Shared with the pages, which keep the dump they show alive while it is replaced.
    std::shared_ptr<const LoadedImage> m_image;
    OpenReport m_report;
    ResourceAssessment m_assessment;
    std::string m_point;
    ArchiveService* m_archive = nullptr;
    ArchiveService* m_localArchive = nullptr;
    std::unique_ptr<ArchiveSync> m_sync;
    archive::ArchiveLocation m_fallbackArchive;
    struct RecordState {
        QString text;
        QString details;
        bool failed = false;
        bool underWay = false;
    } m_record;
    QPointer<ArchiveWindow> m_archiveWindow;

    ViewTexts m_shown; // the texts last put into the views, in the order they were put
    QTabWidget* PageControl_Main = nullptr;
    int m_checkTab = 0; // the page of the checks, shown when a dump fails them
    QTabWidget* PageControl_Const = nullptr;
    QTabWidget* PageControl_Cikl = nullptr;
    QTabWidget* PageControl_Grafik = nullptr;
    ServicePage* m_servicePage = nullptr;
    FramePage* m_framePage = nullptr;
    OverloadPage* m_overloadPage = nullptr;
    ParamChartPage* m_paramChart = nullptr;
    ReleChartPage* m_releChart = nullptr;
    SettingsPage* m_settingsPage = nullptr;
    QTextBrowser* RE_Check = nullptr;
    QProgressBar* ProgressBar_Read = nullptr;
    std::array<QLabel*, 3> m_panels{};
    QLabel* Label_Archive = nullptr;
    QString m_archiveDetails; // the whole message behind a failed recording
    QMenu* Menu_File = nullptr;
    QMenu* Menu_Print = nullptr;
    QMenu* Menu_Recent = nullptr;
    QMenu* Menu_Export = nullptr;
    QMenu* Menu_Archive = nullptr;
    QAction* Menu_Parametr_Bank0 = nullptr;
    QAction* Menu_DOREN4 = nullptr;
    QAction* Menu_GoTo = nullptr;
    std::array<QAction*, 6> m_printActions{}; // M_IK M_Grf M_KZ M_Oper M_Per M_Res
    std::unique_ptr<PrintPrompts> m_realPrintPrompts;
    PrintPrompts* m_printPrompts = nullptr;
    PrintCommands* m_printCommands = nullptr;
    TransferCommand* m_transfer = nullptr;
    QPointer<HelpWindow> m_help;
};

} // namespace valta9
