#include "app/main_window.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "app/about_box.h"
#include "app/help_window.h"
#include "app/print_commands.h"
#include "app/transfer_command.h"
#include "presentation/design_view.h"
#include "presentation/main_view.h"
#include "reports/print_prompts.h"
#include "views/apply_texts.h"
#include "views/qs.h"
#include "views/frame_page.h"
#include "views/narabotka_page.h"
#include "views/overload_page.h"
#include "views/param_chart_page.h"
#include "views/prompts.h"
#include "views/rele_chart_page.h"
#include "views/service_page.h"
#include "views/settings_page.h"

namespace valta9 {

namespace {

QTabWidget* pageControl(QWidget* parent, const char* name, QTabWidget::TabPosition position) {
    auto* tabs = new QTabWidget(parent);
    tabs->setObjectName(QString::fromLatin1(name));
    tabs->setTabPosition(position);
    tabs->setDocumentMode(position == QTabWidget::North);
    return tabs;
}

QWidget* page(QWidget* parent, const char* name, QWidget* content = nullptr) {
    auto* sheet = new QWidget(parent);
    sheet->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(2, 2, 2, 2);
    if (content != nullptr) {
        layout->addWidget(content);
    }
    return sheet;
}

} // namespace

TForm_Main::TForm_Main(Prompts& prompts, QWidget* parent, PrintPrompts* printPrompts)
    : QMainWindow(parent), m_prompts(prompts), m_image(std::make_unique<LoadedImage>()),
      m_point(QLocale().decimalPoint().toStdString()) {
    setObjectName(QStringLiteral("Form_Main"));
    setWindowTitle(QStringLiteral("Анализ данных регистратора параметров ВАЛТА-9"));
    setAcceptDrops(true);
    buildMenu();
    buildPages();
    if (printPrompts == nullptr) {
        m_realPrintPrompts = std::make_unique<QtPrintPrompts>();
        printPrompts = m_realPrintPrompts.get();
    }
    m_printCommands = new PrintCommands(*this, m_prompts, *printPrompts);
    ClearAll();
    resize(794, 517 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    qApp->installEventFilter(this);
}

TForm_Main::~TForm_Main() {
    qApp->removeEventFilter(this);
}

void TForm_Main::buildMenu() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("Файл"));
    file->setObjectName(QStringLiteral("Menu_File"));
    const auto item = [this](QMenu* menu, const char* name, const QString& caption,
                             const QKeySequence& keys = {}) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        action->setShortcutContext(Qt::ApplicationShortcut);
        addAction(action);
        return action;
    };
    connect(
        item(file, "Menu_Open", QStringLiteral("Открыть..."), QKeySequence(Qt::CTRL | Qt::Key_O)),
        &QAction::triggered, this, &TForm_Main::Menu_OpenClick);
    connect(
        item(file, "Menu_Clear", QStringLiteral("Очистить"), QKeySequence(Qt::CTRL | Qt::Key_W)),
        &QAction::triggered, this, &TForm_Main::ClearAll);

    QMenu* print = file->addMenu(QStringLiteral("Печать"));
    print->setObjectName(QStringLiteral("Menu_Print"));
    print->menuAction()->setObjectName(QStringLiteral("Menu_Print"));
    // Disabled until PrintCommands connects them.
    for (const auto& [name, caption] :
         {std::pair{"M_IK", "Информационная карта"}, std::pair{"M_Grf", "График параметров"},
          std::pair{"M_KZ", "График работы ДВ и ВР"}, std::pair{"M_Oper", "Оперативная информация"},
          std::pair{"M_Per", "Перегрузки"}}) {
        item(print, name, QString::fromUtf8(caption))->setEnabled(false);
    }
    Menu_DOREN4 = item(file, "Menu_DOREN4", QStringLiteral("Считать ДОРЕН-4"),
                       QKeySequence(Qt::CTRL | Qt::Key_E));
    Menu_DOREN4->setEnabled(false);
    connect(Menu_DOREN4, &QAction::triggered, this, &TForm_Main::Menu_DOREN4Click);

    QAction* hiddenSeparator = file->addSeparator();
    hiddenSeparator->setObjectName(QStringLiteral("Menu_R1"));
    hiddenSeparator->setVisible(false);
    QMenu* memory = file->addMenu(QStringLiteral("Память"));
    memory->setObjectName(QStringLiteral("Menu_Parametr"));
    memory->menuAction()->setVisible(false);
    Menu_Parametr_Bank0 = item(memory, "Menu_Parametr_Bank0", QStringLiteral("Банк-0"));
    Menu_Parametr_Bank0->setCheckable(true);
    item(memory, "Menu_Parametr_Bank1", QStringLiteral("Банк-1"))->setCheckable(true);

    file->addSeparator()->setObjectName(QStringLiteral("Menu_R2"));
    connect(item(file, "Menu_Exit", QStringLiteral("Выход")), &QAction::triggered, this,
            &QWidget::close);

    QMenu* help = menuBar()->addMenu(QStringLiteral("Справка"));
    help->setObjectName(QStringLiteral("N1"));
    connect(item(help, "M_Help", QStringLiteral("Справка"), QKeySequence::HelpContents),
            &QAction::triggered, this, &TForm_Main::M_HelpClick);
    connect(item(help, "M_About", QStringLiteral("О программе...")), &QAction::triggered, this,
            &TForm_Main::M_AboutClick);
}

void TForm_Main::buildPages() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    PageControl_Main = pageControl(central, "PageControl_Main", QTabWidget::North);
    PageControl_Const = pageControl(PageControl_Main, "PageControl_Const", QTabWidget::West);
    PageControl_Const->addTab(page(PageControl_Const, "TabSheet_Ident", new ServicePage),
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
    PageControl_Grafik->addTab(page(PageControl_Grafik, "TabSheet_Param", m_paramChart),
                               QStringLiteral("Параметры"));
    PageControl_Grafik->addTab(page(PageControl_Grafik, "TabSheet_Rele", m_releChart),
                               QStringLiteral("Реле и ограничения"));

    m_settingsPage = new SettingsPage;
    PageControl_Main->addTab(page(PageControl_Main, "TabSheet_Const", PageControl_Const),
                             QStringLiteral("Основная информация"));
    PageControl_Main->addTab(page(PageControl_Main, "TabSheet_Cikl", PageControl_Cikl),
                             QStringLiteral("Циклическая информация"));
    PageControl_Main->addTab(page(PageControl_Main, "TabSheet_Grafik", PageControl_Grafik),
                             QStringLiteral("Графики"));
    PageControl_Main->addTab(page(PageControl_Main, "TabSheet_Nastr", m_settingsPage),
                             QStringLiteral("Настройки"));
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
    // Panel 1 takes whatever room the window has; the design gave it 500 pixels.
    const int widths[] = {150, 150, 50};
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        m_panels[i] = new QLabel(statusBar());
        m_panels[i]->setObjectName(QStringLiteral("StatusBar_Main_Panel%1").arg(i));
        m_panels[i]->setMinimumWidth(widths[i]);
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        statusBar()->addWidget(m_panels[i], i == 1 ? 1 : 0);
    }
    m_panels[2]->setMinimumWidth(
        m_panels[2]->fontMetrics().horizontalAdvance(QStringLiteral("Версия БТП: не определена")) +
        12);

    connect(m_framePage, &FramePage::chartsRequested, this,
            [this] { PageControl_Main->setCurrentIndex(2); });
    connect(m_paramChart, &ParamChartPage::frameClicked, this, &TForm_Main::Chart_ParamClickSeries);
    connect(m_releChart, &ReleChartPage::frameClicked, this, &TForm_Main::showFrameInTable);
}

QString TForm_Main::statusText(int panel) const {
    return m_panels.at(static_cast<std::size_t>(panel))->text();
}

void TForm_Main::Menu_OpenClick() {
    const QString path = m_prompts.chooseDumpFile(this, QString::fromLatin1(kDumpFolder));
    if (!path.isEmpty()) {
        openFile(path);
    }
}

bool TForm_Main::openFile(const QString& path) {
    // Through UTF-16, so that a name outside the system's code page opens on Windows too.
    return openFile(std::filesystem::path(path.toStdU16String()));
}

bool TForm_Main::openFile(const std::filesystem::path& path) {
    auto next = std::make_unique<LoadedImage>();
    const OpenReport report = OpenDump(path, *next);
    if (!report.opened()) {
        m_prompts.error(this, qs(report.error));
        return false;
    }
    for (const std::string& message : report.messages) {
        m_prompts.message(this, qs(message));
    }

    // The previous dump goes only now that the new one has been read; the selection conditions
    // and the chart's check boxes stay as the user set them.
    clearViews();
    m_image = std::move(next);
    const MainView view = buildMainView(*m_image, m_point);
    applyTexts(this, view.views);
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        m_panels[i]->setText(qs(view.status[i]));
    }
    m_settingsPage->setListing(view.settings);
    Menu_Parametr_Bank0->setChecked(true);
    m_overloadPage->showLog(*m_image, m_point);
    m_framePage->showRing(*m_image, m_point);
    m_paramChart->fill(*m_image);
    m_releChart->fill(*m_image);
    return true;
}

void TForm_Main::ClearAll() {
    clearViews();
    m_framePage->resetConditions();
    m_overloadPage->resetConditions();
    m_paramChart->resetCheckBoxes();
}

void TForm_Main::clearViews() {
    m_image = std::make_unique<LoadedImage>();
    applyTexts(this, designTimeView());
    for (QLabel* panel : m_panels) {
        panel->clear();
    }
    m_settingsPage->setListing({});
    Menu_Parametr_Bank0->setChecked(false);
    m_framePage->clear();
    m_overloadPage->clear();
    m_paramChart->clear();
    m_releChart->clear();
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

void TForm_Main::showFrameInTable(int frame) {
    PageControl_Main->setCurrentIndex(1);
    PageControl_Cikl->setCurrentIndex(0);
    m_framePage->setPosition(frame);
}

bool TForm_Main::eventFilter(QObject* watched, QEvent* event) {
    // Panel 0 tells what the control under the mouse is for.
    if (event->type() == QEvent::Enter) {
        if (auto* widget = qobject_cast<QWidget*>(watched);
            widget != nullptr && widget->window() == this) {
            QString tip;
            for (QWidget* w = widget; w != nullptr && w != this && tip.isEmpty();
                 w = w->parentWidget()) {
                tip = w->toolTip();
            }
            m_panels[0]->setText(tip);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm_Main::dragEnterEvent(QDragEnterEvent* event) {
    const auto urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.front().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void TForm_Main::dropEvent(QDropEvent* event) {
    const auto urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.front().isLocalFile()) {
        event->acceptProposedAction();
        openFile(urls.front().toLocalFile());
    }
}

void TForm_Main::M_HelpClick() {
    // One help window at a time, beside the main window; it frees itself when closed.
    if (m_help.isNull()) {
        m_help = new HelpWindow(this);
        m_help->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void TForm_Main::M_AboutClick() {
    TAboutBox box(this);
    box.exec();
}

} // namespace valta9
