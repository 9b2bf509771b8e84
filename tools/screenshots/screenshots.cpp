// Saves a PNG of every page of the main window with a dump open, at the window's design size,
// so that the pages can be looked at without clicking through them.
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QScreen>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <optional>

#include "app/about_box.h"
#include "app/help_window.h"
#include "app/main_window.h"
#include "app/operator_dialog.h"
#include "files/atomic_file.h"
#include "reports/byte_span.h"
#include "reports/frame_range_dialog.h"
#include "views/prompts.h"

namespace {

// Messages of the open go to standard error instead of modal boxes.
class PrintingPrompts : public valta9::Prompts {
public:
    QString chooseDumpFile(QWidget*, const QString&) override { return {}; }
    void message(QWidget*, const QString& text) override { print(text); }
    void error(QWidget*, const QString& text) override { print(text); }
    QString chooseSaveFile(QWidget*, const QString&, const QString&) override { return {}; }
    void information(QWidget*, const QString& text) override { print(text); }
    bool ask(QWidget*, const QString&) override { return false; }
    void runModal(QDialog&) override {}

private:
    static void print(const QString& text) { QTextStream(stderr) << text.trimmed() << '\n'; }
};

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
    const QStringList args = QApplication::arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: valta9-screenshots DUMP OUT_DIR\n";
        return 2;
    }
    PrintingPrompts prompts;
    valta9::TForm_Main window(prompts);
    window.show();
    if (!window.openFile(args.at(1))) {
        return 2;
    }
    QDir out(args.at(2));
    if (!out.mkpath(QStringLiteral("."))) {
        QTextStream(stderr) << "cannot create " << args.at(2) << '\n';
        return 2;
    }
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
    return 0;
}
