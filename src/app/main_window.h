#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "model/loaded_image.h"

class QAction;
class QLabel;
class QProgressBar;
class QTabWidget;

namespace valta9 {

class FramePage;
class HelpWindow;
class OverloadPage;
class ParamChartPage;
class PrintCommands;
class PrintPrompts;
class Prompts;
class ReleChartPage;
class SettingsPage;
class TransferCommand;

// The main window: its pages, menu and status bar, and the commands that fill them from the
// one loaded dump it owns.
class TForm_Main : public QMainWindow {
    Q_OBJECT
public:
    // `printPrompts` answers the print dialogs; when null the real dialogs are shown.
    explicit TForm_Main(Prompts& prompts, QWidget* parent = nullptr,
                        PrintPrompts* printPrompts = nullptr);
    ~TForm_Main() override;

    // Opens a dump; a file that cannot be opened or is refused shows its message and changes
    // nothing. Returns whether the file was opened.
    bool openFile(const QString& path);
    bool openFile(const std::filesystem::path& path);

    [[nodiscard]] const LoadedImage& image() const { return *m_image; }
    [[nodiscard]] QString statusText(int panel) const;
    // The decimal separator of the user's locale, which every number the window shows uses.
    [[nodiscard]] const std::string& decimalPoint() const { return m_point; }

    void Menu_OpenClick();
    void ClearAll();
    void Chart_ParamClickSeries(int frame);
    void Menu_DOREN4Click();
    // The reading command comes once Form_saver, created after the window, exists.
    void setTransferCommand(TransferCommand* command);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenu();
    void buildPages();
    void clearViews();
    void showFrameInTable(int frame);
    void M_HelpClick();
    void M_AboutClick();

    Prompts& m_prompts;
    std::unique_ptr<LoadedImage> m_image;
    std::string m_point;

    QTabWidget* PageControl_Main = nullptr;
    QTabWidget* PageControl_Const = nullptr;
    QTabWidget* PageControl_Cikl = nullptr;
    QTabWidget* PageControl_Grafik = nullptr;
    FramePage* m_framePage = nullptr;
    OverloadPage* m_overloadPage = nullptr;
    ParamChartPage* m_paramChart = nullptr;
    ReleChartPage* m_releChart = nullptr;
    SettingsPage* m_settingsPage = nullptr;
    QProgressBar* ProgressBar_Read = nullptr;
    std::array<QLabel*, 3> m_panels{};
    QAction* Menu_Parametr_Bank0 = nullptr;
    std::unique_ptr<PrintPrompts> m_realPrintPrompts;
    PrintCommands* m_printCommands = nullptr;
    QAction* Menu_DOREN4 = nullptr;
    TransferCommand* m_transfer = nullptr;
    QPointer<HelpWindow> m_help;
};

} // namespace valta9
