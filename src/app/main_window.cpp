#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <algorithm>

#include "app/about_box.h"
#include "app/archive_service.h"
#include "app/archive_settings_dialog.h"
#include "app/archive_window.h"
#include "app/go_to_frame_dialog.h"
#include "app/help_window.h"
#include "app/preferences.h"
#include "app/print_commands.h"
#include "app/transfer_command.h"
#include "archive/prepared_reading.h"
#include "export/record_tables.h"
#include "export/table_files.h"
#include "files/path_text.h"
#include "files/read_file.h"
#include "presentation/archive_state_texts.h"
#include "presentation/design_view.h"
#include "presentation/frame_time.h"
#include "presentation/integrity.h"
#include "presentation/main_view.h"
#include "readings/reading_assessment.h"
#include "reports/print_prompts.h"
#include "views/apply_texts.h"
#include "views/frame_page.h"
#include "views/narabotka_page.h"
#include "views/overload_page.h"
#include "views/param_chart_page.h"
#include "views/prompts.h"
#include "views/qs.h"
#include "views/rele_chart_page.h"
#include "views/resource_group.h"
#include "views/screen_fit.h"
#include "views/service_page.h"
#include "views/settings_page.h"
#include "views/widgets.h"

namespace valta9 {

namespace {

const QString kTitle = QStringLiteral("Анализ данных регистратора параметров ВАЛТА-9");

QTabWidget* pageControl(QWidget* parent, const char* name, QTabWidget::TabPosition position) {
    auto* tabs = new QTabWidget(parent);
    tabs->setObjectName(QString::fromLatin1(name));
    tabs->setTabPosition(position);
    tabs->setDocumentMode(position == QTabWidget::North);
    return tabs;
}

// A page; its content scrolls inside it when the window is smaller than the content needs, as
// on a small screen or at a large scale, so that the window itself always fits the screen.
QWidget* page(QWidget* parent, const char* name, QWidget* content, bool scrolls = true) {
    auto* sheet = new QWidget(parent);
    sheet->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(2, 2, 2, 2);
    if (!scrolls) {
        layout->addWidget(content);
        return sheet;
    }
    auto* area = new QScrollArea(sheet);
    area->setObjectName(QStringLiteral("%1_Scroll").arg(sheet->objectName()));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(content);
    layout->addWidget(area);
    return sheet;
}

} // namespace

TForm_Main::TForm_Main(Prompts& prompts, QWidget* parent, PrintPrompts* printPrompts,
                       Preferences* preferences)
    : QMainWindow(parent), m_prompts(prompts),
      m_ownPreferences(preferences != nullptr ? nullptr : std::make_unique<Preferences>()),
      m_preferences(preferences != nullptr ? preferences : m_ownPreferences.get()),
      m_image(std::make_shared<LoadedImage>()), m_point(QLocale().decimalPoint().toStdString()) {
    setObjectName(QStringLiteral("Form_Main"));
    setAcceptDrops(true);
    buildMenu();
    buildPages();
    if (printPrompts == nullptr) {
        m_realPrintPrompts = std::make_unique<QtPrintPrompts>();
        printPrompts = m_realPrintPrompts.get();
    }
    m_printPrompts = printPrompts;
    m_printCommands = new PrintCommands(
        PrintSetup{*this, m_prompts, *printPrompts, m_printActions, *m_paramChart, *m_releChart});
    ClearAll();
    // The design size to start with, taller by the group of the resource assessment that the
    // page "Служебная" holds beyond the design, so that the first page comes up whole, and wider
    // by the side tabs and the pages' scroll bar, so that the identification and the duty stand
    // side by side as designed; the window grows and shrinks freely from there, down to what
    // fits a small screen at a large scale.
    resize(840, 517 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height() +
                    m_servicePage->resourceGroup().sizeHint().height() +
                    style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing));
    setMinimumSize(480, 320);
    // Every window of the program, the toolkit's dialogs included, fits the screen it opens on.
    qApp->installEventFilter(new ScreenFit(this));
    const QByteArray geometry = m_preferences->windowGeometry();
    if (geometry.isEmpty() || !restoreGeometry(geometry)) {
        centreOnScreen(*this);
    }
    // On a small screen, or at a large scale, the design size would not fit: the pages scroll
    // inside, and the status bar stays in sight.
    fitToScreen(*this);
    updateRecentMenu();
    qApp->installEventFilter(this);
}

TForm_Main::~TForm_Main() {
    qApp->removeEventFilter(this);
}

void TForm_Main::buildMenu() {
    const auto item = [this](QMenu* menu, const char* name, const QString& caption,
                             const QKeySequence& keys = {}) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        action->setShortcutContext(Qt::ApplicationShortcut);
        addAction(action);
        return action;
    };

    Menu_File = menuBar()->addMenu(QStringLiteral("&Файл"));
    Menu_File->setObjectName(QStringLiteral("Menu_File"));
    connect(item(Menu_File, "Menu_Open", QStringLiteral("&Открыть..."),
                 QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, &TForm_Main::Menu_OpenClick);
    Menu_Recent = Menu_File->addMenu(QStringLiteral("&Последние файлы"));
    Menu_Recent->setObjectName(QStringLiteral("Menu_Recent"));
    connect(item(Menu_File, "Menu_Clear", QStringLiteral("О&чистить"),
                 QKeySequence(Qt::CTRL | Qt::Key_W)),
            &QAction::triggered, this, &TForm_Main::ClearAll);

    Menu_Print = Menu_File->addMenu(QStringLiteral("&Печать"));
    Menu_Print->setObjectName(QStringLiteral("Menu_Print"));
    Menu_Print->menuAction()->setObjectName(QStringLiteral("Menu_Print"));
    // Ctrl+P opens the submenu itself, from anywhere in the window.
    QAction* printMenuKey =
        item(Menu_File, "Menu_PrintKey", QString(), QKeySequence(Qt::CTRL | Qt::Key_P));
    Menu_File->removeAction(printMenuKey);
    connect(printMenuKey, &QAction::triggered, this,
            [this] { Menu_Print->popup(mapToGlobal(QPoint(0, menuBar()->height()))); });
    const std::pair<const char*, const char*> printItems[] = {
        {"M_IK", "&Информационная карта"},  {"M_Grf", "&График параметров"},
        {"M_KZ", "График работы &ДВ и ВР"}, {"M_Oper", "&Оперативная информация"},
        {"M_Per", "П&ерегрузки"},           {"M_Res", "Оценка о&статочного ресурса"}};
    for (std::size_t i = 0; i < m_printActions.size(); ++i) {
        m_printActions[i] =
            item(Menu_Print, printItems[i].first, QString::fromUtf8(printItems[i].second));
    }
    Menu_Export = Menu_File->addMenu(QStringLiteral("&Экспорт"));
    Menu_Export->setObjectName(QStringLiteral("Menu_Export"));
    connect(item(Menu_Export, "M_ExportFrames", QStringLiteral("&Кадры...")), &QAction::triggered,
            this, &TForm_Main::exportFrames);
    connect(item(Menu_Export, "M_ExportOverloads", QStringLiteral("&Записи перегрузок...")),
            &QAction::triggered, this, &TForm_Main::exportOverloads);
    Menu_DOREN4 = item(Menu_File, "Menu_DOREN4", QStringLiteral("Считать &ДОРЕН-4"),
                       QKeySequence(Qt::CTRL | Qt::Key_E));
    Menu_DOREN4->setEnabled(false);
    connect(Menu_DOREN4, &QAction::triggered, this, &TForm_Main::Menu_DOREN4Click);

    QAction* hiddenSeparator = Menu_File->addSeparator();
    hiddenSeparator->setObjectName(QStringLiteral("Menu_R1"));
    hiddenSeparator->setVisible(false);
    QMenu* memory = Menu_File->addMenu(QStringLiteral("Память"));
    memory->setObjectName(QStringLiteral("Menu_Parametr"));
    memory->menuAction()->setVisible(false);
    Menu_Parametr_Bank0 = item(memory, "Menu_Parametr_Bank0", QStringLiteral("Банк-0"));
    Menu_Parametr_Bank0->setCheckable(true);
    item(memory, "Menu_Parametr_Bank1", QStringLiteral("Банк-1"))->setCheckable(true);

    Menu_File->addSeparator()->setObjectName(QStringLiteral("Menu_R2"));
    connect(item(Menu_File, "Menu_Exit", QStringLiteral("&Выход")), &QAction::triggered, this,
            &QWidget::close);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&Вид"));
    view->setObjectName(QStringLiteral("Menu_View"));
    Menu_GoTo = item(view, "Menu_GoTo", QStringLiteral("&Перейти к кадру..."),
                     QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(Menu_GoTo, &QAction::triggered, this, &TForm_Main::goToFrame);
    connect(item(view, "Menu_Check", QStringLiteral("Про&верка контрольных сумм")),
            &QAction::triggered, this, &TForm_Main::showIntegrity);

    Menu_Archive = menuBar()->addMenu(QStringLiteral("&Архив"));
    Menu_Archive->setObjectName(QStringLiteral("Menu_Archive"));
    connect(item(Menu_Archive, "Menu_ArchiveOpen", QStringLiteral("&Архив кранов..."),
                 QKeySequence(Qt::CTRL | Qt::Key_R)),
            &QAction::triggered, this, &TForm_Main::showArchive);
    connect(item(Menu_Archive, "Menu_ArchiveAdd", QStringLiteral("&Добавить файлы в архив...")),
            &QAction::triggered, this, &TForm_Main::chooseArchiveFiles);
    Menu_Archive->addSeparator();
    connect(item(Menu_Archive, "Menu_ArchiveSettings", QStringLiteral("&Настройки архива...")),
            &QAction::triggered, this, &TForm_Main::editArchiveSettings);
    Menu_Archive->setEnabled(false);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Справка"));
    help->setObjectName(QStringLiteral("N1"));
    connect(item(help, "M_Help", QStringLiteral("&Справка"), QKeySequence::HelpContents),
            &QAction::triggered, this, &TForm_Main::M_HelpClick);
    connect(item(help, "M_About", QStringLiteral("&О программе...")), &QAction::triggered, this,
            &TForm_Main::M_AboutClick);

    // F10 opens the menu bar from the keyboard, as on Windows.
    QAction* bar = item(help, "Menu_Bar", QString(), QKeySequence(Qt::Key_F10));
    connect(bar, &QAction::triggered, this, [this] {
        menuBar()->setFocus(Qt::MenuBarFocusReason);
        menuBar()->setActiveAction(Menu_File->menuAction());
    });
    help->removeAction(bar);
}

void TForm_Main::buildPages() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    PageControl_Main = pageControl(central, "PageControl_Main", QTabWidget::North);
    PageControl_Const = pageControl(PageControl_Main, "PageControl_Const", QTabWidget::West);
    m_servicePage = new ServicePage;
    PageControl_Const->addTab(page(PageControl_Const, "TabSheet_Ident", m_servicePage),
                              QStringLiteral("Служебная"));
    PageControl_Const->addTab(page(PageControl_Const, "TabSheet_Narab", new NarabotkaPage),
                              QStringLiteral("Наработка"));

    PageControl_Cikl = pageControl(PageControl_Main, "PageControl_Cikl", QTabWidget::West);
    m_framePage = new FramePage(m_prompts);
    m_overloadPage = new OverloadPage(m_prompts);
    PageControl_Cikl->addTab(page(PageControl_Cikl, "TabSheet_Osn", m_framePage),
                             QStringLiteral("Общая"));
    PageControl_Cikl->addTab(page(PageControl_Cikl, "TabSheet_Per", m_overloadPage),
                             QStringLiteral("Перегрузки"));

    PageControl_Grafik = pageControl(PageControl_Main, "PageControl_Grafik", QTabWidget::West);
    m_paramChart = new ParamChartPage;
    m_releChart = new ReleChartPage;
    PageControl_Grafik->addTab(page(PageControl_Grafik, "TabSheet_Param", m_paramChart, false),
                               QStringLiteral("Параметры"));
    PageControl_Grafik->addTab(page(PageControl_Grafik, "TabSheet_Rele", m_releChart, false),
                               QStringLiteral("Реле и ограничения"));

    m_settingsPage = new SettingsPage;
    RE_Check = new QTextBrowser;
    RE_Check->setObjectName(QStringLiteral("RE_Check"));
    PageControl_Main->addTab(page(PageControl_Main, "TabSheet_Const", PageControl_Const, false),
                             QStringLiteral("Основная информация"));
    PageControl_Main->addTab(page(PageControl_Main, "TabSheet_Cikl", PageControl_Cikl, false),
                             QStringLiteral("Циклическая информация"));
    PageControl_Main->addTab(page(PageControl_Main, "TabSheet_Grafik", PageControl_Grafik, false),
                             QStringLiteral("Графики"));
    PageControl_Main->addTab(page(PageControl_Main, "TabSheet_Nastr", m_settingsPage, false),
                             QStringLiteral("Настройки"));
    m_checkTab = PageControl_Main->addTab(page(PageControl_Main, "TabSheet_Check", RE_Check, false),
                                          QStringLiteral("Проверка"));
    PageControl_Main->setCurrentIndex(1);
    PageControl_Cikl->setCurrentIndex(1);

    ProgressBar_Read = new QProgressBar(central);
    ProgressBar_Read->setObjectName(QStringLiteral("ProgressBar_Read"));
    // The transfer moves it one step per 2700 bytes, so a whole image of 270337 bytes fills it;
    // with the design's range of 10 it would stand full after the first tenth.
    ProgressBar_Read->setRange(0, 100);
    ProgressBar_Read->setTextVisible(false);
    ProgressBar_Read->setMaximumHeight(14);
    ProgressBar_Read->hide();
    layout->addWidget(PageControl_Main, 1);
    layout->addWidget(ProgressBar_Read);
    setCentralWidget(central);

    statusBar()->setObjectName(QStringLiteral("StatusBar_Main"));
    statusBar()->setSizeGripEnabled(true);
    // Panel 1 takes whatever room the window has (the design gave it 500 pixels) and gives way
    // first in a narrow window, and panel 0 (the design's 150 pixels) keeps less, so that the
    // archive's state at the right end ("Архив: 3 чтения ждут отправки") is whole on a small
    // screen at a large scale too.
    const int widths[] = {100, 60, 50};
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        m_panels[i] = new QLabel(statusBar());
        m_panels[i]->setObjectName(QStringLiteral("StatusBar_Main_Panel%1").arg(i));
        m_panels[i]->setMinimumWidth(widths[i]);
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        statusBar()->addWidget(m_panels[i], i == 1 ? 1 : 0);
    }
    m_panels[1]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_panels[2]->setMinimumWidth(
        m_panels[2]->fontMetrics().horizontalAdvance(QStringLiteral("Версия БТП: не определена")) +
        12);
    // How the last recording in the archive went; a failure opens its whole message.
    Label_Archive = new QLabel(statusBar());
    Label_Archive->setObjectName(QStringLiteral("Label_Archive"));
    Label_Archive->setTextFormat(Qt::RichText);
    connect(Label_Archive, &QLabel::linkActivated, this,
            [this] { m_prompts.error(this, m_archiveDetails); });
    statusBar()->addPermanentWidget(Label_Archive);

    connect(m_framePage, &FramePage::chartsRequested, this,
            [this] { PageControl_Main->setCurrentIndex(2); });
    for (ChartPage* chart : std::initializer_list<ChartPage*>{m_paramChart, m_releChart}) {
        connect(chart, &ChartPage::frameClicked, this, &TForm_Main::Chart_ParamClickSeries);
    }
}

QString TForm_Main::statusText(int panel) const {
    return m_panels.at(static_cast<std::size_t>(panel))->text();
}

TransferView TForm_Main::transferView() {
    return {this, statusBar(), m_panels[1], m_panels[2], ProgressBar_Read, operatorFields()};
}

OperatorFields TForm_Main::operatorFields() const {
    return m_servicePage->operatorFields();
}

ViewTexts TForm_Main::shownTexts() const {
    ViewTexts shown = m_shown;
    const OperatorFields fields = operatorFields();
    for (const QLineEdit* field :
         {fields.Edit_Name, fields.Edit_NUd, fields.Edit_Org, fields.Edit_DataSch}) {
        shown.text(field->objectName().toStdString(), field->text().toStdString());
    }
    return shown;
}

void TForm_Main::Menu_OpenClick() {
    const QString path = m_prompts.chooseDumpFile(this, m_preferences->dumpFolder());
    if (!path.isEmpty()) {
        openFile(path);
    }
}

bool TForm_Main::openFile(const QString& path) {
    // Through UTF-16, so that a name outside the system's code page opens on Windows too.
    return openFile(std::filesystem::path(path.toStdU16String()));
}

bool TForm_Main::openFile(const std::filesystem::path& given) {
    // Known by its whole path from here on: a recent file kept as typed ("sample.drn") would
    // not open from another working folder.
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(given, error).lexically_normal();
    if (error) {
        path = given;
    }
    auto next = std::make_shared<LoadedImage>();
    // The file's bytes as read go to the archive, so that it stores exactly what was shown.
    std::vector<std::uint8_t> bytes;
    Result<OpenReport> report = OpenDump(path, *next, archive::kLargestDumpFile + 1, bytes);
    const QString shownPath = qs(pathText(path));
    if (!report) {
        m_prompts.error(this, qs(openFailureMessage(report.problem())));
        // A file that is there but is no dump stays among the recent ones.
        if (report.problem().kind != kNotADump) {
            m_preferences->removeRecentFile(shownPath);
            updateRecentMenu();
        }
        return false;
    }
    showDump(std::move(next), std::move(*report), std::move(bytes));
    m_preferences->addRecentFile(shownPath);
    m_preferences->setLastFolder(QFileInfo(shownPath).absolutePath());
    updateRecentMenu();
    return true;
}

bool TForm_Main::openReading(const std::vector<std::uint8_t>& file, const QString& label) {
    auto next = std::make_shared<LoadedImage>();
    Result<OpenReport> report = OpenDumpBytes(file, file.size(), label.toStdString(), *next);
    if (!report) {
        m_prompts.error(this, qs(openFailureMessage(report.problem())));
        return false;
    }
    showDump(std::move(next), std::move(*report), std::nullopt);
    return true;
}

void TForm_Main::showDump(std::shared_ptr<LoadedImage> next, OpenReport report,
                          std::optional<std::vector<std::uint8_t>> recorded) {
    for (const std::string& message : report.messages) {
        m_prompts.message(this, qs(message));
    }

    // The previous dump goes only now that the new one has been read; the selection conditions
    // and the chart's check boxes stay as the user set them.
    clearViews();
    m_image = std::move(next);
    m_report = std::move(report);
    const MainView view = buildMainView(*m_image, m_point);
    applyTexts(this, view.views);
    m_shown.append(view.views);
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        m_panels[i]->setText(qs(view.status[i]));
    }
    m_settingsPage->setListing(view.settings);
    Menu_Parametr_Bank0->setChecked(true);
    m_overloadPage->showLog(m_image, m_point);
    m_framePage->showRing(m_image, m_point);
    m_paramChart->fill(*m_image);
    m_releChart->fill(*m_image);
    RE_Check->setPlainText(qs(integrityText(*m_image, m_report, localToday())));
    // From the installation date at once; from the crane's earlier readings once the archive
    // has answered.
    m_assessment = assessReading(*m_image, localToday());
    m_servicePage->resourceGroup().showAssessment(m_assessment, m_point);
    setDumpCommandsEnabled(true);
    updateTitle();

    if (recorded) {
        record(std::move(*recorded), m_image->path);
    }
    rateFromArchive();
}

void TForm_Main::ClearAll() {
    clearViews();
    m_framePage->resetConditions();
    m_overloadPage->resetConditions();
    m_paramChart->resetCheckBoxes();
}

void TForm_Main::clearViews() {
    m_image = std::make_shared<LoadedImage>();
    m_report = {};
    m_shown = designTimeView();
    applyTexts(this, m_shown);
    for (QLabel* panel : m_panels) {
        panel->clear();
    }
    // What the status bar told of the dump shown, and the colour a reading left it in, go with
    // the dump.
    setRecordState({}, {}, false);
    statusBar()->setPalette(QPalette());
    statusBar()->setAutoFillBackground(false);
    m_settingsPage->setListing({});
    Menu_Parametr_Bank0->setChecked(false);
    m_framePage->clear();
    m_overloadPage->clear();
    m_paramChart->clear();
    m_releChart->clear();
    RE_Check->setPlainText(qs(integrityText(*m_image, m_report, localToday())));
    m_assessment = {};
    m_servicePage->resourceGroup().clear();
    setDumpCommandsEnabled(false);
    updateTitle();
}

void TForm_Main::setDumpCommandsEnabled(bool enabled) {
    // Nothing to print or look at without a dump: a card of design-time values would pass for
    // a real one.
    for (QAction* action : m_printActions) {
        action->setEnabled(enabled);
    }
    Menu_Print->setEnabled(enabled);
    for (QAction* action : Menu_Export->actions()) {
        action->setEnabled(enabled);
    }
    Menu_Export->setEnabled(enabled);
    Menu_GoTo->setEnabled(enabled);
}

void TForm_Main::updateTitle() {
    setWindowTitle(m_image->loaded ? QStringLiteral("%1 — %2").arg(
                                         QFileInfo(qs(m_image->path)).fileName(), kTitle)
                                   : kTitle);
}

void TForm_Main::updateRecentMenu() {
    Menu_Recent->clear();
    const QStringList files = m_preferences->recentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString& file = files.at(i);
        QAction* action = Menu_Recent->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(file)));
        connect(action, &QAction::triggered, this, [this, file] { openFile(file); });
    }
    Menu_Recent->setEnabled(!files.isEmpty());
}

void TForm_Main::Chart_ParamClickSeries(int frame) {
    showFrameInTable(frame);
}

void TForm_Main::Menu_DOREN4Click() {
    if (m_transfer != nullptr) {
        m_transfer->Menu_DOREN4Click();
    }
}

void TForm_Main::setTransferCommand(TransferCommand* command) {
    m_transfer = command;
    Menu_DOREN4->setEnabled(command != nullptr);
}

void TForm_Main::offerToOpen(const QString& path) {
    // Kept in the archive whether or not it is opened now.
    auto read = files::readRegularFile(path.toStdU16String(), archive::kLargestDumpFile + 1);
    if (read) {
        record(std::move(read->bytes), pathText(path.toStdU16String()));
    }
    if (m_prompts.ask(this, QStringLiteral("Дамп сохранен в файле %1.\nОткрыть его?")
                                .arg(QDir::toNativeSeparators(path)))) {
        openFile(path);
    }
}

void TForm_Main::setArchive(ArchiveService* archive, archive::ArchiveLocation fallback,
                            ArchiveService* local, std::chrono::milliseconds sendInterval) {
    m_sync.reset();
    m_archive = archive;
    m_localArchive = local != nullptr ? local : archive;
    m_fallbackArchive = std::move(fallback);
    Menu_Archive->setEnabled(archive != nullptr);
    if (archive != nullptr) {
        m_sync = std::make_unique<ArchiveSync>(*m_localArchive, *archive, sendInterval);
        connect(m_sync.get(), &ArchiveSync::stateChanged, this, &TForm_Main::showArchiveState);
        connect(m_sync.get(), &ArchiveSync::readingsSent, this, [this] {
            if (m_archiveWindow) {
                m_archiveWindow->refresh();
            }
        });
        // With the recording of dumps turned off nothing is sent either.
        if (m_preferences->recordsDumps()) {
            m_sync->start();
        }
    }
    showArchiveState();
}

void TForm_Main::sendReadings() {
    if (m_sync) {
        m_sync->send();
    }
}

void TForm_Main::record(std::vector<std::uint8_t> file, const std::string& fileName) {
    if (!m_sync || !m_preferences->recordsDumps()) {
        return;
    }
    setRecordState(QStringLiteral("Архив: запись..."), {}, false, true);
    // The status bar tells of the dump shown: once another is shown, or none, the answer goes
    // only to the archive window.
    const std::weak_ptr<const LoadedImage> shown = m_image;
    m_sync->record(std::move(file), fileName, this, [this, shown](Result<AddOutcome> result) {
        if (m_archiveWindow) {
            m_archiveWindow->refresh();
        }
        if (shown.lock() != m_image) {
            return;
        }
        const ArchiveStateText state = recordStateText(result);
        setRecordState(qs(state.text), qs(state.details), state.failed);
    });
}

void TForm_Main::rateFromArchive() {
    if (m_archive == nullptr || !m_image->loaded) {
        return;
    }
    // The configured archive holds the organisation's history and is asked first; this
    // computer's answers at once and stands while the other is out of reach.
    const std::weak_ptr<const LoadedImage> asked = m_image;
    const auto configuredAnswered = std::make_shared<bool>(false);
    const auto ask = [&](ArchiveService& archive, bool configured) {
        archive.run<std::vector<CranePoint>>(
            archive::Access::Read,
            [crane = m_image->service.craneNumber, recorder = m_image->service.recorderNumber](
                archive::Archive& a) { return a.cranePoints(crane, recorder); },
            this,
            [this, asked, configured, configuredAnswered](Result<std::vector<CranePoint>> result) {
                // Another dump may be shown by now; without the archive the first rate stands.
                if (!result || asked.lock() != m_image || *configuredAnswered) {
                    return;
                }
                *configuredAnswered = configured;
                m_assessment = assessReading(*m_image, localToday(), *result);
                m_servicePage->resourceGroup().showAssessment(m_assessment, m_point);
            });
    };
    ask(*m_archive, true);
    if (m_sync && m_sync->sends()) {
        ask(*m_localArchive, false);
    }
}

void TForm_Main::setRecordState(const QString& text, const QString& details, bool failed,
                                bool underWay) {
    m_record = {text, details, failed, underWay};
    showArchiveState();
}

void TForm_Main::showArchiveState() {
    // A recording under way or one that failed is told first; then what waits to be sent, in
    // red when the last sending failed; then how the recording went.
    if (m_sync && m_sync->sends() && !m_record.underWay && !m_record.failed &&
        m_sync->state().waiting > 0) {
        const SendState& state = m_sync->state();
        setArchiveState(qs(readingsWaitingText(state.waiting)),
                        state.failure ? qs(notSentText(*state.failure)) : QString(),
                        state.failure.has_value());
        return;
    }
    setArchiveState(m_record.text, m_record.details, m_record.failed);
}

void TForm_Main::setArchiveState(const QString& text, const QString& details, bool failed) {
    m_archiveDetails = details;
    Label_Archive->setText(
        failed ? QStringLiteral("<a href=\"details\" style=\"color:#c00000\">%1</a>")
                     .arg(text.toHtmlEscaped())
               : text.toHtmlEscaped());
    Label_Archive->setToolTip(failed ? details + QStringLiteral("\nЩелкните, чтобы прочитать.")
                                     : QString());
}

QString TForm_Main::archiveState() const {
    return QTextDocumentFragment::fromHtml(Label_Archive->text()).toPlainText();
}

void TForm_Main::showArchive() {
    if (m_archive == nullptr) {
        return;
    }
    if (m_archiveWindow.isNull()) {
        ArchiveWindowSetup setup{*m_archive,
                                 m_prompts,
                                 *m_printPrompts,
                                 *m_preferences,
                                 m_point,
                                 [this](const std::vector<std::uint8_t>& file,
                                        const QString& label) { return openReading(file, label); }};
        // This computer's archive stands in while the configured one is out of reach, and what
        // is added to it is sent on.
        setup.standIn = [this] { return m_sync && m_sync->sends() ? m_localArchive : nullptr; };
        setup.added = [this] { sendReadings(); };
        m_archiveWindow = new ArchiveWindow(std::move(setup), this);
        m_archiveWindow->setAttribute(Qt::WA_DeleteOnClose);
        // Over the main window and inside the screen, rather than where the window system
        // would cascade it (below the screen's bottom on a small one).
        centreOnScreen(*m_archiveWindow, this);
    }
    m_archiveWindow->show();
    m_archiveWindow->raise();
    m_archiveWindow->activateWindow();
    m_archiveWindow->refresh();
}

ArchiveWindow* TForm_Main::archiveWindow() const {
    return m_archiveWindow.data();
}

void TForm_Main::chooseArchiveFiles() {
    showArchive();
    if (m_archiveWindow) {
        m_archiveWindow->addFiles();
    }
}

void TForm_Main::editArchiveSettings() {
    if (m_archive == nullptr) {
        return;
    }
    ArchiveSettingsDialog dialog(m_preferences->archiveLocation(), m_fallbackArchive,
                                 m_preferences->recordsDumps(), this);
    m_prompts.runModal(dialog);
    if (dialog.result() != QDialog::Accepted) {
        return;
    }
    m_preferences->setArchiveLocation(dialog.locationText());
    m_preferences->setRecordsDumps(dialog.recordsDumps());
    m_archive->setLocation(dialog.location());
    setRecordState(QStringLiteral("Архив: %1").arg(qs(dialog.location().shown())), {}, false);
    if (m_sync) {
        if (m_preferences->recordsDumps()) {
            m_sync->start();
        } else {
            m_sync->stop();
        }
        m_sync->configuredChanged();
    }
    if (m_archiveWindow) {
        m_archiveWindow->refresh();
    }
    rateFromArchive();
}

void TForm_Main::exportFrames() {
    exportTable(true);
}

void TForm_Main::exportOverloads() {
    exportTable(false);
}

void TForm_Main::exportTable(bool frames) {
    if (!m_image->loaded) {
        return;
    }
    const QString stem = m_image->file.empty()
                             ? QStringLiteral("чтение")
                             : QFileInfo(qs(pathText(m_image->file))).completeBaseName();
    const QString target = m_prompts.chooseTableFile(
        this, m_preferences->dumpFolder(),
        stem + (frames ? QStringLiteral("-кадры.xlsx") : QStringLiteral("-перегрузки.xlsx")));
    if (target.isEmpty()) {
        return;
    }
    const ExportTable table =
        frames ? framesTable(m_image->frames) : overloadsTable(m_image->overloads);
    files::WriteRules rules;
    if (!m_image->file.empty()) {
        rules.inputs.push_back(m_image->file);
    }
    if (const auto written = writeTable(table, target.toStdU16String(), m_point, rules); !written) {
        m_prompts.error(this, qs(written.problem().message()));
        return;
    }
    m_panels[0]->setText(QStringLiteral("Записано: %1").arg(QDir::toNativeSeparators(target)));
}

void TForm_Main::goToFrame() {
    if (!m_image->loaded) {
        return;
    }
    GoToFrameDialog dialog(m_prompts, newestFrameTime(m_image->frames), this);
    m_prompts.runModal(dialog);
    if (dialog.result() != QDialog::Accepted) {
        return;
    }
    std::optional<int> frame = dialog.frameNumber();
    if (const auto when = dialog.moment()) {
        frame = frameAtOrAfter(m_image->frames, *when);
        if (!frame) {
            m_prompts.message(this, QStringLiteral("Нет кадра с датой и временем не раньше "
                                                   "указанных."));
            return;
        }
    }
    if (frame) {
        showFrameInTable(*frame);
    }
}

void TForm_Main::showFrameInTable(int frame) {
    PageControl_Main->setCurrentIndex(1);
    PageControl_Cikl->setCurrentIndex(0);
    m_framePage->showFrame(frame);
}

void TForm_Main::showIntegrity() {
    PageControl_Main->setCurrentIndex(m_checkTab);
}

bool TForm_Main::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this) {
        return QMainWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // A text field would take Ctrl+E as "end of line" and Ctrl+W as "delete a word"; the
        // program's own shortcuts go first, from every widget.
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0) {
            for (const QAction* action : actions()) {
                if (action->isEnabled() && action->shortcut() == pressed) {
                    event->ignore();
                    return true;
                }
            }
        }
    } else if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
               event->type() == QEvent::Drop) {
        // A dump dropped anywhere on the window opens: the charts and the text fields would take
        // it for their own and refuse it, or type its name.
        auto* drag = static_cast<QDropEvent*>(event);
        const auto urls = drag->mimeData()->urls();
        if (acceptDrops() && urls.size() == 1 && urls.front().isLocalFile()) {
            drag->acceptProposedAction();
            if (event->type() == QEvent::Drop) {
                openFile(urls.front().toLocalFile());
            }
            return true;
        }
    } else if (event->type() == QEvent::Enter) {
        // Panel 0 tells what the control under the mouse is for.
        QString tip;
        for (QWidget* w = widget; w != nullptr && w != this && tip.isEmpty();
             w = w->parentWidget()) {
            tip = w->toolTip();
        }
        m_panels[0]->setText(tip);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm_Main::closeEvent(QCloseEvent* event) {
    m_preferences->setWindowGeometry(saveGeometry());
    QMainWindow::closeEvent(event);
}

void TForm_Main::M_HelpClick() {
    // One help window at a time, beside the main window; it frees itself when closed.
    if (m_help.isNull()) {
        m_help = new HelpWindow(this);
        m_help->setAttribute(Qt::WA_DeleteOnClose);
    }
    // At the section of the page in front.
    static const char* const kSections[] = {"main", "cycles", "charts", "settings", "check"};
    const int page = PageControl_Main->currentIndex();
    m_help->showSection(QString::fromLatin1(
        page >= 0 && page < static_cast<int>(std::size(kSections)) ? kSections[page] : "open"));
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void TForm_Main::M_AboutClick() {
    TAboutBox box(this);
    box.exec();
}

} // namespace valta9
