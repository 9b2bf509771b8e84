// Saves what the user sees, so that it can be looked at without clicking through it: the whole
// screen (window manager's frames included) with the main window on each of its pages, with
// each dialog, with the operative sheet of all frames in its preview, and with the archive window
// showing three readings of one crane and its plan of visits; each window also on its own; and a
// sheet of the page and archive screens side by side, for the README. Run on a virtual screen under
// a window manager (scripts/screenshots.sh), so that the windows are framed and placed as on a
// desktop.
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <functional>
#include <optional>
#include <vector>

#include "app/about_box.h"
#include "app/archive_service.h"
#include "app/archive_window.h"
#include "app/go_to_frame_dialog.h"
#include "app/help_window.h"
#include "app/main_window.h"
#include "app/operator_dialog.h"
#include "app/preferences.h"
#include "app/translations.h"
#include "app/visit_plan_panel.h"
#include "files/atomic_file.h"
#include "files/file_problem.h"
#include "presentation/frame_time.h"
#include "reports/byte_span.h"
#include "reports/frame_range_dialog.h"
#include "reports/operative_sheet_report.h"
#include "reports/print_form.h"
#include "reports/print_prompts.h"
#include "sample_dump.h"
#include "views/quiet_prompts.h"

namespace {

// Messages of the open go to standard error instead of modal boxes; a dialog of the program's
// own is handed to `shoot` instead of being run.
class PrintingPrompts : public valta9::QuietPrompts {
public:
    std::function<void(QDialog&)> shoot;
    void runModal(QDialog& dialog) override {
        if (shoot) {
            shoot(dialog);
        }
    }

protected:
    void note(const QString& text) override { QTextStream(stderr) << text.trimmed() << '\n'; }
};

// Lets the window system frame and place what was shown, and the window's questions to the
// archive be answered.
void settle(
    const std::function<bool()>& done = [] { return true; }, int atLeastMs = 400) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000 && (clock.elapsed() < atLeastMs || !done())) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
    }
    QApplication::processEvents();
}

// Writes `image` through the program's one file writer.
bool savePng(const QImage& image, const QString& path) {
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    valta9::Result<void> written =
        valta9::files::fileProblem(valta9::ProblemKind::Failed, path.toStdU16String(),
                                   "не удалось снять экран", valta9::files::kWrite);
    if (!image.isNull() && image.save(&png, "PNG")) {
        written =
            valta9::files::writeFileAtomically(path.toStdU16String(), valta9::bytesOf(png.data()));
    }
    if (!written) {
        QTextStream(stderr) << QString::fromStdString(written.problem().message()) << '\n';
    }
    return written.ok();
}

// The screens and windows taken, in order, and the ones that go on the sheet.
class Album {
public:
    explicit Album(QDir folder) : m_folder(std::move(folder)) {}

    // The whole screen as it stands, and `window` on its own, both named `name`; `caption`
    // puts the screen on the sheet.
    bool take(QWidget& window, const QString& name, const QString& caption = {}) {
        settle();
        ++m_count;
        const QString stem =
            QStringLiteral("%1-%2").arg(m_count, 2, 10, QLatin1Char('0')).arg(name);
        QScreen* screen = window.screen();
        const QImage shown = screen->grabWindow(0).toImage();
        if (!savePng(shown, m_folder.filePath(stem + QStringLiteral("-screen.png"))) ||
            !savePng(window.grab().toImage(), m_folder.filePath(stem + QStringLiteral(".png")))) {
            return false;
        }
        const QRect frame = window.frameGeometry();
        QTextStream(stdout) << stem << ": " << frame.width() << " x " << frame.height() << " at "
                            << frame.x() << "," << frame.y() << " framed, " << window.width()
                            << " x " << window.height() << " inside, on "
                            << screen->availableGeometry().width() << " x "
                            << screen->availableGeometry().height() << '\n';
        if (!caption.isEmpty()) {
            m_sheet.emplace_back(caption, shown);
        }
        return true;
    }

    // The screens on the sheet, two across, each scaled to 640 pixels wide under its caption,
    // below a title that names the screen's size in its own pixels and the scale.
    bool saveSheet(int scalePercent) const {
        constexpr int kTile = 640;
        constexpr int kCaption = 28;
        constexpr int kGap = 8;
        if (m_sheet.empty()) {
            return true;
        }
        const QSize screen = m_sheet.front().second.size();
        const QString title = QStringLiteral("Экран %1 x %2, масштаб %3 %")
                                  .arg(screen.width())
                                  .arg(screen.height())
                                  .arg(scalePercent);
        const int tileHeight =
            m_sheet.front().second.height() * kTile / std::max(1, m_sheet.front().second.width());
        const int rows = static_cast<int>((m_sheet.size() + 1) / 2);
        QImage sheet(2 * kTile + 3 * kGap, kCaption + rows * (tileHeight + kCaption + kGap) + kGap,
                     QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        QFont font = painter.font();
        font.setPixelSize(16);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRect(kGap, 0, sheet.width() - 2 * kGap, kCaption),
                         Qt::AlignLeft | Qt::AlignVCenter, title);
        font.setBold(false);
        font.setPixelSize(14);
        painter.setFont(font);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (std::size_t i = 0; i < m_sheet.size(); ++i) {
            const int x = kGap + static_cast<int>(i % 2) * (kTile + kGap);
            const int y = kCaption + static_cast<int>(i / 2) * (tileHeight + kCaption + kGap);
            painter.drawText(QRect(x, y, kTile, kCaption), Qt::AlignLeft | Qt::AlignVCenter,
                             m_sheet[i].first);
            const QRect tile(x, y + kCaption, kTile, tileHeight);
            painter.drawImage(tile, m_sheet[i].second);
            painter.setPen(Qt::gray);
            painter.drawRect(tile.adjusted(0, 0, -1, -1));
            painter.setPen(Qt::black);
        }
        painter.end();
        return savePng(sheet, m_folder.filePath(QStringLiteral("sheet.png")));
    }

private:
    QDir m_folder;
    int m_count = 0;
    std::vector<std::pair<QString, QImage>> m_sheet;
};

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
    Album album(out);
    // An archive of its own, with three readings of crane 7 read months apart and one each of
    // cranes 8 and 9, and settings of its own, so that the window comes up as on a first start.
    QTemporaryDir scratch;
    valta9::archive::ArchiveLocation location;
    location.file = scratch.filePath(QStringLiteral("archive.sqlite")).toStdU16String();
    valta9::ArchiveService archive(location);
    valta9::Preferences preferences(scratch.filePath(QStringLiteral("valta9.conf")));
    PrintingPrompts prompts;
    valta9::TForm_Main window(prompts, nullptr, nullptr, &preferences);
    window.setArchive(&archive, location);
    window.show();
    for (const auto& [crane, k] : {std::pair{7, 0}, {7, 1}, {7, 2}, {8, 6}, {9, 1}}) {
        const QString reading =
            scratch.filePath(QStringLiteral("crane%1-%2.drn").arg(crane).arg(k));
        if (!valta9::sample::writeFile(
                reading.toStdU16String(),
                valta9::sample::generateCraneReading(static_cast<std::uint32_t>(crane), k).bytes) ||
            !window.openFile(reading)) {
            return 2;
        }
        settle([&archive] { return !archive.busy(); }, 0);
    }
    if (!window.openFile(args.at(1))) {
        return 2;
    }
    settle([&archive] { return !archive.busy(); });

    // Every page of the main window.
    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("PageControl_Main"));
    for (int p = 0; p < pages->count(); ++p) {
        pages->setCurrentIndex(p);
        QWidget* page = pages->widget(p);
        auto* inner = page->findChild<QTabWidget*>();
        const int innerCount = inner != nullptr ? inner->count() : 1;
        for (int i = 0; i < innerCount; ++i) {
            QString caption = pages->tabText(p);
            QString name = page->objectName();
            if (inner != nullptr) {
                inner->setCurrentIndex(i);
                caption += QStringLiteral(" — ") + inner->tabText(i);
                name += QLatin1Char('-') + inner->widget(i)->objectName();
            }
            if (!album.take(window, name, caption)) {
                return 1;
            }
        }
    }
    pages->setCurrentIndex(1);

    // The dialogs, each as it first comes up over the window.
    valta9::TForm_saver saver(window.operatorFields(), &window);
    saver.setDate(QStringLiteral("15.04.03 11-56"));
    valta9::TAboutBox about(&window);
    valta9::TForm_Kadr1 range(prompts, &window, {0, 2047});
    valta9::GoToFrameDialog goTo(prompts, valta9::newestFrameTime(window.image().frames), &window);
    valta9::HelpWindow help(&window);
    for (QWidget* dialog : std::initializer_list<QWidget*>{&about, &saver, &range, &goTo, &help}) {
        dialog->show();
        if (!album.take(*dialog, dialog->objectName())) {
            return 1;
        }
        dialog->hide();
    }
    // The operative sheet of every frame, in its preview.
    valta9::QtPrintPrompts printPrompts;
    valta9::TForm_Print* preview = valta9::TForm_Print::preview(
        valta9::OperativeSheetReport::of(
            window.image().frames, {0, 2047}, window.image().service.craneNumber,
            window.image().service.recorderNumber, window.decimalPoint()),
        prompts, printPrompts, &window);
    if (!album.take(*preview, QStringLiteral("Form_Print-operative"))) {
        return 1;
    }
    preview->close();

    // The archive window with crane 7 chosen and its first and last readings marked, then their
    // comparison, then the archive's settings refusing an address with a password.
    prompts.shoot = [&album](QDialog& dialog) {
        dialog.show();
        (void)album.take(dialog, dialog.objectName());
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
    if (!album.take(*archiveWindow, archiveWindow->objectName(), QStringLiteral("Архив кранов"))) {
        return 1;
    }
    archiveWindow->compareSelectedReadings();
    settle([archiveWindow] { return !archiveWindow->waiting(); });
    // The plan of visits a year ahead, and as it prints.
    archiveWindow->findChild<QTabWidget*>(QStringLiteral("Tabs_Archive"))->setCurrentIndex(1);
    if (!album.take(*archiveWindow, archiveWindow->objectName() + QStringLiteral("-plan"),
                    QStringLiteral("План обследований"))) {
        return 1;
    }
    archiveWindow->planPanel().printPlan();
    auto* planPreview = archiveWindow->findChild<valta9::TForm_Print*>();
    if (planPreview == nullptr || !album.take(*planPreview, QStringLiteral("Form_Print-plan"))) {
        return 1;
    }
    planPreview->close();
    prompts.shoot = [&album](QDialog& dialog) {
        dialog.show();
        dialog.findChild<QRadioButton*>(QStringLiteral("RB_Given"))->setChecked(true);
        dialog.findChild<QLineEdit*>(QStringLiteral("Edit_Archive"))
            ->setText(QStringLiteral("postgresql://valta9:secret@db.example.org/valta9"));
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        (void)album.take(dialog, dialog.objectName() + QStringLiteral("-refused"));
        dialog.hide();
    };
    window.findChild<QAction*>(QStringLiteral("Menu_ArchiveSettings"))->trigger();

    return album.saveSheet(qRound(window.screen()->devicePixelRatio() * 100)) ? 0 : 1;
}
