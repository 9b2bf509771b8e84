/*
 * Runs the "Считать ДОРЕН-4" device reading on a QThread while the window stays responsive, then
 * saves the received image and the operator data on the GUI thread. Menu_DOREN4Click locks the
 * window's actions and drops and starts the thread. The thread reports stages through
 * QueuedObserver and delivers its verdict through a queued afterReading call. Two conditions end
 * the command: threadFinished clears m_thread, and afterReading clears m_askingUser. endIfIdle
 * unlocks and emits finished only once both are done, whichever happens last. Saving writes the
 * image into an AtomicFile, asks for the operator, then appends the encoded operator tail and
 * commits.
 */
#include "app/transfer_command.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <chrono>

#include "app/preferences.h"
#include "files/atomic_file.h"
#include "files/path_text.h"
#include "image/operator_info.h"
#include "serial/qt_serial_port.h"
#include "serial/system_ports.h"
#include "transfer/dump_writer.h"
#include "transfer/reading_date.h"
#include "transfer/texts.h"
#include "views/prompts.h"
#include "views/qs.h"
#include "views/widgets.h"

namespace valta9 {

namespace {

using transfer::ReceiveResult;
using transfer::StatusColour;
namespace texts = transfer::texts;

// Carries the stages from the reading thread to the window, in order, as queued calls.
class QueuedObserver : public transfer::TransferObserver {
public:
    QueuedObserver(QObject* receiver, QLabel* text, QProgressBar* progress,
                   std::function<void(StatusColour)> colour)
        : m_receiver(receiver), m_text(text), m_progress(progress), m_colour(std::move(colour)) {}

    // Each lambda captures its value by copy, because the call runs later on the receiver's
    // thread. The widgets are touched only there, never on the reading thread.
    void statusText(const std::string& text) override {
        post([label = m_text, t = qs(text)] { label->setText(t); });
    }
    void statusColour(StatusColour colour) override {
        post([set = m_colour, colour] { set(colour); });
    }
    void progressVisible(bool visible) override {
        post([bar = m_progress, visible] { bar->setVisible(visible); });
    }
    void progressPosition(int position) override {
        post([bar = m_progress, position] { bar->setValue(position); });
    }

private:
    template <typename F> void post(F call) {
        // Queued calls to one receiver run in the order they were posted, so the stages appear in
        // sequence.
        QMetaObject::invokeMethod(m_receiver, std::move(call), Qt::QueuedConnection);
    }

    QObject* m_receiver;
    QLabel* m_text;
    QProgressBar* m_progress;
    std::function<void(StatusColour)> m_colour;
};

QString chooseAgain(const Problem& problem) {
    return qs(problem.message()) + QStringLiteral("\nВыберите другое место для сохранения.");
}

// Through UTF-16, so that a name outside the system's code page is kept on Windows too.
std::filesystem::path pathOf(const QString& name) {
    return std::filesystem::path(name.toStdU16String());
}

} // namespace

TransferCommand::TransferCommand(TransferView view, TForm_saver& saver, Prompts& prompts,
                                 Preferences& preferences, TransferSetup setup)
    : m_window(*view.window), m_saver(saver), m_prompts(prompts), m_preferences(preferences),
      m_setup(std::move(setup)), m_fields(view.operatorFields), m_statusBar(view.statusBar),
      m_statusText(view.statusText), m_versionPanel(view.versionPanel), m_progress(view.progress) {
    // Without a supplied source, the system's port list is used.
    if (!m_setup.portNames) {
        m_setup.portNames = systemPortNames;
    }
    m_cancel = new QPushButton(QStringLiteral("Прервать"), m_statusBar);
    m_cancel->setObjectName(QStringLiteral("Button_StopRead"));
    m_cancel->setToolTip(QStringLiteral("Прервать считывание (Esc)"));
    m_cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    m_cancel->hide();
    m_statusBar->addPermanentWidget(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, &TransferCommand::cancel);
}

TransferCommand::~TransferCommand() {
    // If the object is destroyed mid-reading, it asks the thread to stop and waits for it before
    // deleting.
    if (m_thread != nullptr) {
        m_stop.request_stop();
        m_thread->wait();
        delete m_thread;
    }
}

void TransferCommand::Menu_DOREN4Click() {
    // A second click while a reading or its dialogs are still under way is ignored.
    if (running()) {
        return;
    }
    m_active = true;
    m_date = qs(transfer::readingDate(std::chrono::system_clock::now()));
    m_fields.Edit_DataSch->setText(m_date);
    lockCommands(true);
    showCancel(true);

    // A fresh stop source each time, because one that has already been stopped cannot be reset.
    m_stop = std::stop_source();
    auto observer = std::make_shared<QueuedObserver>(
        this, m_statusText, m_progress, [this](StatusColour c) { setStatusColour(c); });
    // The port names are fetched here, on the GUI thread, once per transfer. They are captured by
    // copy along with the temp path and the stop token.
    m_thread = QThread::create([this, observer, names = m_setup.portNames(),
                                temp = m_setup.tempFile, stop = m_stop.get_token()] {
        // The port is made, used and closed in this thread only. The verdict goes to the
        // window at once, queued behind the stages; the port is put back meanwhile.
        QtSerialPort port;
        (void)transfer::readDevice(
            port, names, *observer, temp, stop, [this](const transfer::DeviceReading& reading) {
                // The reading is copied into the lambda, and afterReading runs on the GUI thread
                // behind the stage updates already posted.
                QMetaObject::invokeMethod(
                    this, [this, reading] { afterReading(reading); }, Qt::QueuedConnection);
            });
    });
    connect(m_thread, &QThread::finished, this, &TransferCommand::threadFinished);
    m_thread->start();
}

void TransferCommand::cancel() {
    // Ignored while the post-reading dialogs are open. Disabling the button makes a repeated press
    // do nothing.
    if (m_thread != nullptr && !m_askingUser) {
        m_cancel->setEnabled(false);
        m_stop.request_stop();
    }
}

void TransferCommand::threadFinished() {
    // finished is emitted as the thread's function returns, so this wait ends promptly before the
    // delete.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    endIfIdle();
}

void TransferCommand::endIfIdle() {
    // For example, if the dialogs close while the port is still being restored, m_thread is still
    // set and nothing happens here. threadFinished then calls this again and ends the command.
    if (m_active && m_thread == nullptr && !m_askingUser) {
        m_active = false;
        showCancel(false);
        lockCommands(false);
        emit finished();
    }
}

void TransferCommand::afterReading(const transfer::DeviceReading& reading) {
    // Keeps endIfIdle from ending the command while dialogs are shown, even if the thread finishes
    // meanwhile.
    m_askingUser = true;
    showCancel(false);

    const ReceiveResult& reception = reading.reception;
    if (reception.received()) {
        if (reading.total.tempFileProblem) {
            m_prompts.message(&m_window, qs(reading.total.tempFileProblem->message()));
        }
        // A mismatched total is reported, but the image is still saved.
        if (!reading.total.matches) {
            m_prompts.message(&m_window, qs(texts::kTotalMismatch));
            setStatusText(qs(texts::kReadSucceeded));
        }
        save(reading.image());
    } else if (reception.failure() == transfer::kNoDevice) {
        m_prompts.message(&m_window, qs(texts::deviceNotFound(reception.attempts)));
    } else if (reception.failure() == transfer::kBrokenOff) {
        m_prompts.information(&m_window, qs(texts::readInterrupted(reception.readCount)));
    }
    m_askingUser = false;
    endIfIdle();
}

void TransferCommand::save(std::span<const std::uint8_t> image) {
    m_progress->setValue(0);
    files::AtomicFile file;
    // With the extension the dump is listed by the open dialog's filter; the date alone would
    // pass for a name with the extension "03 11-56".
    QString proposal = m_date + QStringLiteral(".drn");
    QString target;
    // Repeats until the image is written to a chosen file or the user cancels. After an error, the
    // last chosen name is proposed again.
    for (;;) {
        target = m_prompts.chooseSaveFile(&m_window, m_preferences.dumpFolder(), proposal);
        if (target.isEmpty()) {
            notSaved();
            return;
        }
        setStatusText(target);
        Result<void> done = file.open(pathOf(target));
        if (done.ok()) {
            done = file.write(image);
        }
        if (done.ok()) {
            break;
        }
        m_prompts.error(&m_window, chooseAgain(done.problem()));
        proposal = target;
    }
    m_progress->setValue(0);
    m_progress->hide();

    // The operator dialog receives the reading date already placed in Edit_DataSch.
    m_saver.setDate(m_fields.Edit_DataSch->text());
    m_prompts.runModal(m_saver);
    // Only an accepted dialog updates the stored operator texts. The tail below is taken from the
    // window's fields either way.
    if (m_saver.result() == QDialog::Accepted) {
        m_preferences.setOperatorTexts(m_saver.texts());
    }
    const auto text = [](const QLineEdit* field) { return field->text().toStdString(); };
    const std::vector<std::uint8_t> tail =
        EncodeOperatorTail(OperatorInfo{text(m_fields.Edit_Name), text(m_fields.Edit_NUd),
                                        text(m_fields.Edit_Org), text(m_fields.Edit_DataSch)});

    // The image is still in memory: a dump that cannot be finished here goes elsewhere.
    Result<void> done = file.write(tail);
    if (done.ok()) {
        done = file.commit();
    }
    // If the tail or the commit fails, each retry writes the whole dump, image and tail together,
    // to a newly chosen file through writeDump.
    while (!done.ok()) {
        m_prompts.error(&m_window, chooseAgain(done.problem()));
        target = m_prompts.chooseSaveFile(&m_window, m_preferences.dumpFolder(), target);
        if (target.isEmpty()) {
            notSaved();
            return;
        }
        setStatusText(target);
        done = transfer::writeDump(pathOf(target), image, tail);
    }
    // Reached only after a complete write, so only a saved file's folder is remembered.
    m_preferences.setLastFolder(QFileInfo(target).absolutePath());
    emit saved(target);
}

void TransferCommand::notSaved() {
    setStatusText(qs(texts::kNotSaved));
    m_progress->setValue(0);
    m_progress->hide();
}

void TransferCommand::setStatusText(const QString& text) {
    m_statusText->setText(text);
}

void TransferCommand::setStatusColour(StatusColour colour) {
    // ButtonFace keeps this palette button colour; the other cases replace it.
    QColor fill = QApplication::palette().color(QPalette::Button);
    switch (colour) {
    case StatusColour::ButtonFace:
        break;
    case StatusColour::Red:
        fill = kRed;
        break;
    case StatusColour::Yellow:
        fill = QColor(0xFF, 0xFF, 0x00);
        break;
    case StatusColour::Green:
        fill = kLime;
        break;
    }
    QPalette p = m_statusBar->palette();
    p.setColor(QPalette::Window, fill);
    m_statusBar->setPalette(p);
    // Without auto-fill the status bar does not paint its Window colour, and the fill would not
    // show.
    m_statusBar->setAutoFillBackground(true);
}

void TransferCommand::showCancel(bool shown) {
    // The button stands in for the version panel, so that the stage texts keep their room.
    m_cancel->setEnabled(shown);
    m_cancel->setVisible(shown);
    if (m_versionPanel != nullptr) {
        m_versionPanel->setVisible(!shown);
    }
}

void TransferCommand::lockCommands(bool locked) {
    if (locked) {
        m_locked.clear();
        // Each action's previous state is recorded, so unlocking restores it rather than enabling
        // everything.
        for (QAction* action : m_window.actions()) {
            m_locked.emplace_back(action, action->isEnabled());
            action->setEnabled(false);
        }
        // A dropped file would open over the stages in the status bar.
        m_acceptedDrops = m_window.acceptDrops();
        m_window.setAcceptDrops(false);
        return;
    }
    for (const auto& [action, enabled] : m_locked) {
        // The QPointer is null if the action was deleted while locked; such entries are skipped.
        if (action) {
            action->setEnabled(enabled);
        }
    }
    m_locked.clear();
    m_window.setAcceptDrops(m_acceptedDrops);
}

} // namespace valta9
