// The reading command in the window and the operator dialog, offscreen, against the device
// simulator on a pseudo-terminal.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <iterator>
#include <memory>

#include "app/main_window.h"
#include "app/operator_dialog.h"
#include "app/transfer_command.h"
#include "fake_prompts.h"
#include "sample_dump.h"
#include "serial/qt_serial_port.h"
#include "simulator.h"
#include "window_helpers.h"

using valta9::OperatorFields;
using valta9::TForm_Main;
using valta9::TForm_saver;
using valta9::TransferCommand;
using valta9::test::FakePrompts;
using valta9::test::Simulator;
using Kind = FakePrompts::Kind;

namespace {

// Offset in a saved dump where the operator tail begins; the tests require every byte before it to
// equal the sample image the simulator serves.
constexpr std::size_t kImage = 270337;

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty vector.
std::vector<std::uint8_t> readFile(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A tail slot as text: its Windows-1251 bytes up to the first zero, decoded.
QString slot(const std::vector<std::uint8_t>& file, int k) {
    QByteArray bytes;
    // Slot k covers the 50 bytes from kImage + 50k, so slot 2 starts at 270437. The bound is
    // clamped to the file size so a short last slot ends at end of file instead of running past
    // it.
    for (std::size_t i = kImage + 50 * static_cast<std::size_t>(k);
         i < std::min(file.size(), kImage + 50 * static_cast<std::size_t>(k + 1)) && file[i] != 0;
         ++i) {
        bytes.append(static_cast<char>(file[i]));
    }
    // The texts used here are Latin or Cyrillic: map the code page by hand.
    QString text;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes 0xC0 to 0xFF map in order onto U+0410 to U+044F, so 0xC8 becomes U+0418. Lower
        // bytes keep their own value as the code point, which covers the ASCII digits, dots,
        // dashes and Latin letters these texts use.
        text += b >= 0xC0 ? QChar(0x0410 + (b - 0xC0)) : QChar(b);
    }
    return text;
}

} // namespace

// Each test gets a fresh window, operator dialog, fake prompts and transfer command from init(),
// and cleanup() destroys them. The sample dump is written once in initTestCase() and every
// simulator start reads it.
class TransferTest : public QObject {
    Q_OBJECT

private:
    // m_dir and the sample in it live for the whole run, while m_work is recreated per test so
    // workFiles() sees only what that test wrote.
    QTemporaryDir m_dir;
    QString m_sample;
    std::vector<std::uint8_t> m_sampleBytes;
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<Simulator> m_device;
    std::unique_ptr<FakePrompts> m_prompts;
    std::unique_ptr<TForm_Main> m_window;
    std::unique_ptr<TForm_saver> m_saver;
    std::unique_ptr<TransferCommand> m_transfer;

    template <typename T = QWidget> T* find(const char* name) const {
        return valta9::test::named<T>(*m_window, name);
    }
    // m_saver is parented to the window in init(), so a search starting at the window itself could
    // also reach the dialog's fields.
    QLineEdit* field(const char* name) const {
        // Under the pages: Form_saver has fields of the same names.
        return m_window->centralWidget()->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    QString work(const char* name) const { return m_work->filePath(QString::fromLatin1(name)); }
    // Names only, sorted by name and including hidden files, so tests can compare against literal
    // lists and still catch a leftover temporary file.
    QStringList workFiles() const {
        return QDir(m_work->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Replaces any earlier simulator. An empty path means the simulator could not start, which the
    // callers turn into a failed QVERIFY.
    bool startDevice(const QStringList& options = {}) {
        m_device = std::make_unique<Simulator>(m_sample, options);
        return !m_device->path().isEmpty();
    }
    // Runs the command from its menu item to its end.
    bool read() {
        // The spy is created before the trigger so it is connected for the whole run; wait() gives
        // false if finished does not arrive within 20 s.
        QSignalSpy done(m_transfer.get(), &TransferCommand::finished);
        find<QAction>("Menu_DOREN4")->trigger();
        return done.wait(20000);
    }
    // The colour counts only while the bar fills its background. Otherwise an invalid QColor means
    // no colour is set, and tests compare that against QColor().
    QColor statusColour() const {
        QStatusBar* bar = m_window->statusBar();
        return bar->autoFillBackground() ? bar->palette().color(QPalette::Window) : QColor();
    }
    // Snapshot of every window action's name and enabled state, in action order. Comparing two
    // snapshots shows the read restored each command as it was.
    std::vector<std::pair<QString, bool>> commands() const {
        std::vector<std::pair<QString, bool>> out;
        for (QAction* action : m_window->actions()) {
            out.emplace_back(action->objectName(), action->isEnabled());
        }
        return out;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // A fixed argument gives every test the same image, and m_sampleBytes keeps it for
        // byte-by-byte comparison with the saved dumps.
        m_sampleBytes = valta9::sample::generateSampleDump(4301).bytes;
        m_sample = m_dir.filePath(QStringLiteral("sample.drn"));
        QVERIFY(valta9::sample::writeFile(m_sample.toStdU16String(), m_sampleBytes));
    }
    void init() {
        m_work = std::make_unique<QTemporaryDir>();
        m_prompts = std::make_unique<FakePrompts>();
        // Order matters: the window takes the prompts, the dialog takes the window's operator
        // fields and the window as parent, and the command takes references to all of them.
        m_window = std::make_unique<TForm_Main>(*m_prompts);
        m_saver = std::make_unique<TForm_saver>(m_window->operatorFields(), m_window.get());
        m_transfer = std::make_unique<TransferCommand>(
            m_window->transferView(), *m_saver, *m_prompts, m_window->preferences(),
            valta9::TransferSetup{
                [this] {
                    // The lambda reads m_device only when the command asks for ports, so a test
                    // may start the simulator after init(). The port that cannot exist comes
                    // first, which is why the no-device message names it before the simulator's
                    // path.
                    return std::vector<std::string>{"/dev/valta9-no-such-port", m_device->port()};
                },
                work("temp.bin").toStdString()});
        m_window->setTransferCommand(m_transfer.get());
    }
    void cleanup() {
        // Reverse of construction. The command goes first because it refers to the view, dialog,
        // prompts and preferences. The dialog goes before the window so the window does not delete
        // its child while the unique_ptr still owns it.
        m_transfer.reset();
        m_saver.reset();
        m_window.reset();
        m_prompts.reset();
        m_device.reset();
        m_work.reset();
    }

    void readsSavesAndAsksTheOperator() {
        QVERIFY(startDevice());
        const auto before = commands();
        const QString target = work("dump.drn");
        m_prompts->saveAnswers << target;
        // Fills the operator dialog and presses OK, so these three texts are what the dump's tail
        // must hold.
        m_prompts->onModal = [](QDialog& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("Edit_Name"))->setText("Иванов И.И.");
            dialog.findChild<QLineEdit*>(QStringLiteral("Edit_NUd"))->setText("12345");
            dialog.findChild<QLineEdit*>(QStringLiteral("Edit_Org"))->setText("ООО Кран");
            dialog.findChild<QPushButton*>(QStringLiteral("Button_Ok"))->click();
        };

        QSignalSpy done(m_transfer.get(), &TransferCommand::finished);
        // Triggered directly rather than through read() so the state can be checked while the
        // reading is still running.
        find<QAction>("Menu_DOREN4")->trigger();
        // While the thread reads, every command waits and the cancel button stands ready.
        QVERIFY(m_transfer->running());
        for (const auto& [name, enabled] : commands()) {
            QVERIFY2(!enabled, qPrintable(name));
        }
        QVERIFY(!m_window->acceptDrops());
        QVERIFY(find("Button_StopRead")->isVisibleTo(m_window.get()));
        // The reading date appears as soon as the read starts, in the 14-character form the
        // pattern checks; later checks expect it in the proposed file name and in the last slot.
        const QString date = field("Edit_DataSch")->text();
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d \\d\\d-\\d\\d$"))
                    .match(date)
                    .hasMatch());
        QVERIFY(done.wait(20000));

        QCOMPARE(m_prompts->texts(), QStringList());
        // The proposed file name is the reading date plus ".drn".
        QCOMPARE(m_prompts->proposals, QStringList{date + QStringLiteral(".drn")});
        // No "bin_prm" beside the working folder: the documents folder.
        QCOMPARE(m_prompts->saveFolders,
                 QStringList{QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)});
        QCOMPARE(m_prompts->modals, 1);
        QCOMPARE(m_window->statusText(1), target);
        // Pure green marks a successful save, and the next openFile() clears it.
        QCOMPARE(statusColour(), QColor(0x00, 0xFF, 0x00));
        QVERIFY(!find("ProgressBar_Read")->isVisibleTo(m_window.get()));
        QVERIFY(!find("Button_StopRead")->isVisibleTo(m_window.get()));
        QCOMPARE(commands(), before);
        QVERIFY(m_window->acceptDrops());
        QCOMPARE(workFiles(),
                 (QStringList{QStringLiteral("dump.drn"), QStringLiteral("temp.bin")}));

        const auto file = readFile(target);
        // Three full 50-byte slots plus 14 bytes for the date. Slot 3 therefore ends at the end of
        // the file, where the clamp in slot() stops it rather than a zero byte.
        QCOMPARE(file.size(), kImage + 150 + 14);
        QVERIFY(std::equal(file.begin(), file.begin() + kImage, m_sampleBytes.begin()));
        QCOMPARE(slot(file, 0), QStringLiteral("Иванов И.И."));
        QCOMPARE(slot(file, 1), QStringLiteral("12345"));
        QCOMPARE(slot(file, 2), QStringLiteral("ООО Кран"));
        QCOMPARE(slot(file, 3), date);
        QCOMPARE(field("Edit_Name")->text(), QStringLiteral("Иванов И.И."));

        // The next transfer offers the same texts with its own date; closing the dialog keeps
        // what the window holds.
        QString offered;
        m_prompts->saveAnswers << work("second.drn");
        m_prompts->onModal = [&offered](QDialog& dialog) {
            offered = dialog.findChild<QLineEdit*>(QStringLiteral("Edit_Name"))->text() + '|' +
                      dialog.findChild<QLineEdit*>(QStringLiteral("Edit_DataSch"))->text();
            dialog.reject();
        };
        QVERIFY(read());
        // The dialog offers the name kept from the first transfer together with the date of this
        // new read.
        QCOMPARE(offered, QStringLiteral("Иванов И.И.|") + field("Edit_DataSch")->text());
        // The dialog was rejected, yet the second dump still carries the organisation typed during
        // the first transfer.
        QCOMPARE(slot(readFile(work("second.drn")), 2), QStringLiteral("ООО Кран"));

        // The new dump opens with every operator text in place, and the status bar loses the
        // green of the reading.
        QVERIFY(m_window->openFile(target));
        QCOMPARE(field("Edit_Org")->text(), QStringLiteral("ООО Кран"));
        QCOMPARE(field("Edit_DataSch")->text(), date);
        QCOMPARE(statusColour(), QColor());
    }

    // "<target>" and "<port>" are markers the test replaces with the chosen save path and the
    // simulator's path. A row's colour of QColor() means the status bar is left unfilled.
    void faultsEndWithTheirMessage_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("saved");
        // A bad checksum still saves the dump: the status shows the saved path, on yellow instead
        // of green.
        QTest::newRow("total mismatch saves all the same")
            << QStringList{QStringLiteral("--corrupt-total")} << int(Kind::Message)
            << QStringLiteral("Несоответствие контрольной суммы!") << QStringLiteral("<target>")
            << QColor(0xFF, 0xFF, 0x00) << true;
        // The reported byte is one past the simulator option: stopping after 1000 bytes gives
        // "1001", and the hang-up row likewise gives 50001 for 50000.
        QTest::newRow("stream broken off")
            << QStringList{QStringLiteral("--stop-after"), QStringLiteral("1000")}
            << int(Kind::Information)
            << QStringLiteral("\n Считывание прервано на 1001 байте!\nПовторите считывание!")
            << QStringLiteral("Ошибка считывания!")
            << QApplication::palette().color(QPalette::Button) << false;
        QTest::newRow("line hung up")
            << QStringList{QStringLiteral("--hang-up-after"), QStringLiteral("50000")}
            << int(Kind::Information)
            << QStringLiteral("\n Считывание прервано на 50001 байте!\nПовторите считывание!")
            << QStringLiteral("Ошибка считывания!")
            << QApplication::palette().color(QPalette::Button) << false;
        QTest::newRow("no device answers")
            << QStringList{QStringLiteral("--garbage")} << int(Kind::Message)
            << QStringLiteral("Устройство не обнаружено!\n/dev/valta9-no-such-port: не "
                              "открывается: нет такого порта\n<port>: ответил 0x5A вместо 0xA0")
            << QStringLiteral("Устройство не обнаружено!") << QColor() << false;
    }
    // Each fault must show exactly one prompt of the expected kind. The save is offered only in
    // the rows marked saved, and the read command is enabled again afterwards.
    void faultsEndWithTheirMessage() {
        QFETCH(QStringList, options);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(QString, status);
        QFETCH(QColor, colour);
        QFETCH(bool, saved);
        QVERIFY(startDevice(options));
        const QString target = work("dump.drn");
        m_prompts->saveAnswers << target;

        QVERIFY(read());

        QCOMPARE(m_prompts->shown.size(), std::size_t{1});
        QCOMPARE(int(m_prompts->shown.front().first), kind);
        QCOMPARE(m_prompts->shown.front().second,
                 QString(message).replace(QStringLiteral("<port>"), m_device->path()));
        QCOMPARE(m_window->statusText(1), status == QStringLiteral("<target>") ? target : status);
        QCOMPARE(statusColour(), colour);
        QVERIFY(!find("ProgressBar_Read")->isVisibleTo(m_window.get()));
        // The file name is proposed only when the read reaches the save step, and the working file
        // stays only in that case.
        QCOMPARE(m_prompts->proposals.size(), saved ? 1 : 0);
        const QStringList files =
            saved ? QStringList{QStringLiteral("dump.drn"), QStringLiteral("temp.bin")}
                  : QStringList();
        QCOMPARE(workFiles(), files);
        QVERIFY(find<QAction>("Menu_DOREN4")->isEnabled());
    }

    // No save answer is queued. The operator dialog never opens, so it comes only after a save
    // place is chosen, and only the working file remains.
    void cancelledSaveWritesNothing() {
        QVERIFY(startDevice());
        QVERIFY(read());
        QCOMPARE(m_prompts->proposals.size(), 1);
        QCOMPARE(m_prompts->modals, 0);
        QCOMPARE(m_window->statusText(1), QStringLiteral("Считанные данные не сохранены!"));
        QVERIFY(!find("ProgressBar_Read")->isVisibleTo(m_window.get()));
        QCOMPARE(workFiles(), QStringList{QStringLiteral("temp.bin")});
    }

    void unwritablePlaceAsksForAnother() {
        QVERIFY(startDevice());
        const QString missing = work("missing/dump.drn");
        const QString target = work("dump.drn");
        // The first answer points into a folder that does not exist; the second one is used after
        // the error prompt.
        m_prompts->saveAnswers << missing << target;

        QVERIFY(read());

        QCOMPARE(m_prompts->texts(),
                 QStringList{QStringLiteral("Не удалось записать файл ") + missing +
                             QStringLiteral(": нет такого файла или папки.\nВыберите другое "
                                            "место для сохранения.")});
        QCOMPARE(m_prompts->shown.front().first, Kind::Error);
        // The place that failed is offered again as the proposal for the next choice.
        QCOMPARE(m_prompts->proposals.back(), missing);
        QCOMPARE(m_window->statusText(1), target);
        QCOMPARE(workFiles(),
                 (QStringList{QStringLiteral("dump.drn"), QStringLiteral("temp.bin")}));
        const auto file = readFile(target);
        QVERIFY(std::equal(file.begin(), file.begin() + kImage, m_sampleBytes.begin()));
        // The dialog was closed: the tail holds what a fresh window shows.
        QCOMPARE(slot(file, 0), QStringLiteral("Неизвестен"));
        QCOMPARE(slot(file, 1), QStringLiteral("Н/10000"));
        QCOMPARE(slot(file, 2), QStringLiteral("Неизвестно"));
    }

    void cancelStopsTheReadingCleanly() {
        // About 13 s for the whole image: time enough to press the button.
        QVERIFY(startDevice({QStringLiteral("--rate"), QStringLiteral("20000")}));
        QSignalSpy done(m_transfer.get(), &TransferCommand::finished);
        find<QAction>("Menu_DOREN4")->trigger();
        // The status text starting with "Обнаружено" marks that the device answered, so the click
        // lands during the data transfer.
        QTRY_VERIFY_WITH_TIMEOUT(m_window->statusText(1).startsWith(QStringLiteral("Обнаружено")),
                                 5000);
        QTest::mouseClick(find<QPushButton>("Button_StopRead"), Qt::LeftButton);
        QVERIFY(done.wait(5000));

        QCOMPARE(m_window->statusText(1), QStringLiteral("Считывание отменено пользователем!"));
        QCOMPARE(statusColour(), QApplication::palette().color(QPalette::Button));
        QCOMPARE(m_prompts->texts(), QStringList());
        QVERIFY(m_prompts->proposals.isEmpty());
        // After a cancel nothing is left in the working folder, not even the working file.
        QCOMPARE(workFiles(), QStringList());
        QVERIFY(!find("ProgressBar_Read")->isVisibleTo(m_window.get()));
        QVERIFY(find<QAction>("Menu_Open")->isEnabled());
        valta9::QtSerialPort port;
        // Reopening the port shows the command released it.
        QVERIFY(port.open(m_device->port()));
    }

    void endingTheProgramStopsAReading() {
        QVERIFY(startDevice({QStringLiteral("--rate"), QStringLiteral("20000")}));
        find<QAction>("Menu_DOREN4")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->statusText(1).startsWith(QStringLiteral("Обнаружено")),
                                 5000);
        QElapsedTimer clock;
        clock.start();
        // Destroying the command mid-read must stop the reading thread within 2 s and free the
        // port, as checked next.
        m_transfer.reset();
        QVERIFY(clock.elapsed() < 2000);
        valta9::QtSerialPort port;
        QVERIFY(port.open(m_device->port()));
    }

    void operatorDialog() {
        QLineEdit name(QStringLiteral("Неизвестен"));
        QLineEdit certificate(QStringLiteral("Н/10000"));
        QLineEdit organisation(QStringLiteral("Неизвестно"));
        QLineEdit date(QStringLiteral("01.01.03"));
        // The dialog copies into these four line edits only when accepted, and the tests read them
        // back to see what went over.
        TForm_saver dialog({&name, &certificate, &organisation, &date});
        QCOMPARE(dialog.objectName(), QStringLiteral("Form_saver"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Информация об операторе"));
        dialog.setDate(QStringLiteral("15.04.03 11-56"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Listed top to bottom, each label with its caption as shown.
        const std::pair<const char*, const char*> labels[] = {
            {"Label_Name", "Инормацию считал:"},
            {"Label_Org", "Организация:"},
            {"Label_NUd", "Удостоверение №"},
            {"Label_DataSch", "Дата считывания:"}};
        // Starting at -1 lets the first label pass the ordering check.
        int lastTop = -1;
        for (const auto& [labelName, caption] : labels) {
            auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(labelName));
            QVERIFY(label != nullptr);
            QCOMPARE(label->text(), QString::fromUtf8(caption));
            QVERIFY(label->alignment() & Qt::AlignRight);
            QVERIFY(label->buddy()->width() >= 300);
            QVERIFY(label->buddy()->font().bold());
            QCOMPARE(label->buddy()->palette().color(QPalette::Text), QColor(0x00, 0x00, 0x80));
            QVERIFY(label->geometry().top() > lastTop); // in this order from the top
            lastTop = label->geometry().top();
        }

        // OK holds focus when the dialog opens. The loop walks the focus chain once around from it
        // and keeps only widgets that take Tab focus.
        QCOMPARE(dialog.focusWidget()->objectName(), QStringLiteral("Button_Ok"));
        QStringList chain;
        QWidget* w = dialog.focusWidget();
        do {
            if (w->focusPolicy() & Qt::TabFocus) {
                chain << w->objectName();
            }
            w = w->nextInFocusChain();
        } while (w != dialog.focusWidget());
        QCOMPARE(chain, (QStringList{"Button_Ok", "Edit_Name", "Edit_NUd", "Edit_Org",
                                     "Edit_DataSch", "Button_Cansel"}));

        // "Отмена" closes without copying.
        dialog.findChild<QLineEdit*>(QStringLiteral("Edit_NUd"))->setText(QStringLiteral("77"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Button_Cansel")),
                          Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(certificate.text(), QStringLiteral("Н/10000"));

        // A text the dump cannot hold as typed is told before the save.
        auto* notes = dialog.findChild<QLabel*>(QStringLiteral("Label_Notes"));
        QVERIFY(notes->isHidden());
        dialog.findChild<QLineEdit*>(QStringLiteral("Edit_Org"))
            ->setText(QStringLiteral("ООО «Кран-Сервис» 日本"));
        QVERIFY(!notes->isHidden());
        QCOMPARE(notes->text(),
                 QStringLiteral("Организация: Будет сохранено «ООО «Кран-Сервис» ??»: 2 "
                                "знака нет в кодировке Windows-1251, они заменены "
                                "на «?»."));
        // 51 characters exceed the 50-byte slot, so the note shows the first 50 as what will be
        // saved.
        dialog.findChild<QLineEdit*>(QStringLiteral("Edit_Name"))->setText(QString(51, u'Ж'));
        QVERIFY(notes->text().startsWith(
            QStringLiteral("Инормацию считал: Будет сохранено «") + QString(50, u'Ж') +
            QStringLiteral("»: длиннее 50 знаков, конец отброшен.\n")));
        // Cleared again so the name goes over empty on accept.
        dialog.findChild<QLineEdit*>(QStringLiteral("Edit_Name"))->clear();

        // Enter confirms: all four go over, an emptied one empty.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Cancel left the dialog's own edits as typed, so "77" is still there when it reopens.
        QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("Edit_NUd"))->text(),
                 QStringLiteral("77"));
        dialog.findChild<QLineEdit*>(QStringLiteral("Edit_Org"))->clear();
        // Return on the focused OK button accepts, copying all four texts, including the date set
        // by setDate().
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(name.text(), QString());
        QCOMPARE(certificate.text(), QStringLiteral("77"));
        QCOMPARE(organisation.text(), QString());
        QCOMPARE(date.text(), QStringLiteral("15.04.03 11-56"));
    }
};

QTEST_MAIN(TransferTest)
#include "transfer_test.moc"
