// Saves a PNG of every page of the main window with a dump open, at the window's design size,
// of its dialogs, and of the archive window with three readings of one crane, so that they can
// be looked at without clicking through them.
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <functional>
#include <optional>

#include "app/about_box.h"
#include "app/archive_service.h"
#include "app/archive_window.h"
#include "app/help_window.h"
#include "app/main_window.h"
#include "app/operator_dialog.h"
#include "app/translations.h"
#include "files/atomic_file.h"
#include "reports/byte_span.h"
#include "reports/frame_range_dialog.h"
#include "sample_dump.h"
#include "views/quiet_prompts.h"

namespace {

// Messages of the open go to standard error instead of modal boxes; a dialog of the program's
// own is shown to `shoot` instead of being run.
class PrintingPrompts : public valta9::QuietPrompts {
public:
    std::function<void(QWidget&)> shoot;
    void runModal(QDialog& dialog) override {
        if (shoot) {
            shoot(dialog);
        }
    }

protected:
    void note(const QString& text) override { QTextStream(stderr) << text.trimmed() << '\n'; }
};

// Lets the window's questions to the archive be answered.
void settle(const std::function<bool()>& done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
    }
    QApplication::processEvents();
}

// The widget as it stands on screen, written through the program's one file writer.
bool savePng(QWidget& widget, const QString& path) {
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    std::optional<valta9::files::FileProblem> problem;
    if (!widget.grab().save(&png, "PNG")) {
        problem = valta9::files::FileProblem{valta9::files::FileFault::Failed,
                                             path.toStdU16String(), "не удалось снять окно"};
    } else {
        problem =
            valta9::files::writeFileAtomically(path.toStdU16String(), valta9::bytesOf(png.data()));
    }
    if (problem) {
        QTextStream(stderr) << QString::fromStdString(problem->message("записать")) << '\n';
    }
    return !problem;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    valta9::installRussianTranslations(app);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: valta9-screenshots DUMP OUT_DIR\n";
        return 2;
    }
    QDir out(args.at(2));
    if (!out.mkpath(QStringLiteral("."))) {
        QTextStream(stderr) << "cannot create " << args.at(2) << '\n';
        return 2;
    }
    // An archive of its own, with three readings of crane 7 read months apart.
    QTemporaryDir scratch;
    valta9::archive::ArchiveLocation location;
    location.file = scratch.filePath(QStringLiteral("archive.sqlite")).toStdU16String();
    valta9::ArchiveService archive(location);
    PrintingPrompts prompts;
    valta9::TForm_Main window(prompts);
    window.setArchive(&archive, location);
    window.show();
    for (int k = 0; k < 3; ++k) {
        const QString reading = scratch.filePath(QStringLiteral("crane7-%1.drn").arg(k));
        if (!valta9::sample::writeFile(reading.toStdU16String(),
                                       valta9::sample::generateCraneReading(7, k).bytes) ||
            !window.openFile(reading)) {
            return 2;
        }
        settle([&archive] { return !archive.busy(); });
    }
    if (!window.openFile(args.at(1))) {
        return 2;
    }
    settle([&archive] { return !archive.busy(); });
    // The whole screen with the window as it first comes up: it must fit, whatever the scale.
    QApplication::processEvents();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        if (screen->grabWindow(0).save(&png, "PNG")) {
            if (const auto problem = valta9::files::writeFileAtomically(
                    out.filePath(QStringLiteral("00-screen.png")).toStdU16String(),
                    valta9::bytesOf(png.data()))) {
                QTextStream(stderr) << QString::fromStdString(problem->message("записать")) << '\n';
            }
        }
    }

    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("PageControl_Main"));
    int saved = 0;
    for (int p = 0; p < pages->count(); ++p) {
        pages->setCurrentIndex(p);
        QWidget* page = pages->widget(p);
        auto* inner = page->findChild<QTabWidget*>();
        const int innerCount = inner != nullptr ? inner->count() : 1;
        for (int i = 0; i < innerCount; ++i) {
            if (inner != nullptr) {
                inner->setCurrentIndex(i);
            }
            QApplication::processEvents();
            const QString name =
                QStringLiteral("%1-%2%3.png")
                    .arg(++saved, 2, 10, QLatin1Char('0'))
                    .arg(page->objectName())
                    .arg(inner != nullptr ? QLatin1Char('-') + inner->widget(i)->objectName()
                                          : QString());
            if (!savePng(window, out.filePath(name))) {
                return 1;
            }
        }
    }

    // The dialogs, each as it first comes up.
    valta9::TForm_saver saver(window.operatorFields(), &window);
    saver.setDate(QStringLiteral("15.04.03 11-56"));
    valta9::TAboutBox about(&window);
    valta9::TForm_Kadr1 range(prompts, &window);
    valta9::HelpWindow help(&window);
    for (QWidget* dialog : std::initializer_list<QWidget*>{&about, &saver, &range, &help}) {
        dialog->show();
        QApplication::processEvents();
        const QString name = QStringLiteral("%1-%2.png")
                                 .arg(++saved, 2, 10, QLatin1Char('0'))
                                 .arg(dialog->objectName());
        if (!savePng(*dialog, out.filePath(name))) {
            return 1;
        }
        dialog->hide();
    }

    // The archive window with crane 7 chosen and its first and last readings marked, then their
    // comparison, then the archive's settings.
    const auto shoot = [&](QWidget& shown) {
        shown.show();
        QApplication::processEvents();
        return savePng(shown, out.filePath(QStringLiteral("%1-%2.png")
                                               .arg(++saved, 2, 10, QLatin1Char('0'))
                                               .arg(shown.objectName())));
    };
    prompts.shoot = [&shoot](QWidget& dialog) {
        (void)shoot(dialog);
        dialog.hide();
    };
    window.showArchive();
    valta9::ArchiveWindow* archiveWindow = window.archiveWindow();
    settle([archiveWindow] { return !archiveWindow->waiting(); });
    QTableView& cranes = archiveWindow->cranesView();
    for (int row = 0; row < cranes.model()->rowCount(); ++row) {
        if (cranes.model()->index(row, 0).data().toString() == QStringLiteral("00010007")) {
            cranes.selectRow(row);
        }
    }
    settle([archiveWindow] { return !archiveWindow->waiting(); });
    QTableView& readings = archiveWindow->readingsView();
    readings.clearSelection();
    for (int row : {0, readings.model()->rowCount() - 1}) {
        readings.selectionModel()->select(readings.model()->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    if (!shoot(*archiveWindow)) {
        return 1;
    }
    archiveWindow->compareSelectedReadings();
    settle([archiveWindow] { return !archiveWindow->waiting(); });
    window.findChild<QAction*>(QStringLiteral("Menu_ArchiveSettings"))->trigger();
    return 0;
}
