#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <span>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "app/operator_dialog.h"
#include "transfer/read_device.h"

class QAction;
class QLabel;
class QMainWindow;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QThread;

namespace valta9 {

class Preferences;
class Prompts;

struct TransferSetup {
    // The ports to try, asked afresh at every transfer.
    std::function<std::vector<std::string>()> portNames;
    // The file the total is checked through, in the working folder.
    std::filesystem::path tempFile = "temp.bin";
};

// "Считать ДОРЕН-4": the device is found and read on a thread of its own while the window
// shows the stages; then the total is announced, the dump saved where the user says, the
// operator asked and the tail written. A cancel button in the status bar stops the reading
// with the port restored and nothing written; every other command waits meanwhile.
class TransferCommand : public QObject {
    Q_OBJECT
public:
    TransferCommand(TransferView view, TForm_saver& saver, Prompts& prompts,
                    Preferences& preferences, TransferSetup setup = {});
    ~TransferCommand() override;

    void Menu_DOREN4Click();
    void cancel();
    [[nodiscard]] bool running() const { return m_active; }

signals:
    // The command has ended, whatever its outcome.
    void finished();
    // A dump was saved whole at `path`.
    void saved(const QString& path);

private:
    void afterReading(const transfer::DeviceReading& reading);
    void threadFinished();
    void endIfIdle();
    void save(std::span<const std::uint8_t> image);
    void notSaved();
    void setStatusText(const QString& text);
    void setStatusColour(transfer::StatusColour colour);
    void lockCommands(bool locked);
    void showCancel(bool shown);

    QWidget& m_window;
    TForm_saver& m_saver;
    Prompts& m_prompts;
    Preferences& m_preferences;
    TransferSetup m_setup;
    OperatorFields m_fields;
    QStatusBar* m_statusBar;
    QLabel* m_statusText;
    QLabel* m_versionPanel;
    QProgressBar* m_progress;
    QPushButton* m_cancel = nullptr;

    // The reading's thread lives on after the reading's verdict, while it puts the port back;
    // the command ends once both that thread and the dialogs after the reading are done.
    QThread* m_thread = nullptr;
    bool m_active = false;
    bool m_askingUser = false;
    std::stop_source m_stop;
    QString m_date;
    std::vector<std::pair<QPointer<QAction>, bool>> m_locked;
    bool m_acceptedDrops = false;
};

} // namespace valta9
