#include "app/archive_window.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/archive_service.h"
#include "app/comparison_dialog.h"
#include "app/preferences.h"
#include "app/visit_plan_panel.h"
#include "export/record_tables.h"
#include "export/table_files.h"
#include "model/loaded_image.h"
#include "presentation/archive_state_texts.h"
#include "presentation/comparison_texts.h"
#include "presentation/import_texts.h"
#include "presentation/resource_history.h"
#include "readings/reading_comparison.h"
#include "text/utf8.h"
#include "views/flow_layout.h"
#include "views/prompts.h"
#include "views/qdate.h"
#include "views/qs.h"
#include "views/resource_history_chart.h"
#include "views/screen_fit.h"
#include "views/table_model.h"
#include "views/widgets.h"

namespace valta9 {

namespace {

// Reads a stored dump by its id and decodes it. A read failure is passed on as it is, while a
// decoding failure becomes a Damaged problem naming the reading's id.
Result<std::unique_ptr<LoadedImage>> decodeStored(archive::Archive& archive, std::int64_t id) {
    auto bytes = archive.dumpBytes(id);
    if (!bytes) {
        return bytes.problem();
    }
    auto image = std::make_unique<LoadedImage>();
    const auto opened =
        OpenDumpBytes(*bytes, bytes->size(), "чтение " + std::to_string(id), *image);
    if (!opened) {
        return makeProblem(ProblemKind::Damaged, "Чтение " + std::to_string(id),
                           openFailureMessage(opened.problem()));
    }
    return image;
}

// Cranes in sight at once, and the screen's height from which the fleet query is shown as well.
constexpr int kCranesInSight = 10;
constexpr int kRoomForTheQuery = 640;

QTableView* table(QWidget* parent, const char* name, QAbstractItemModel* model) {
    // Columns keep the widths the user drags them to, the last one is stretched to the edge and
    // cells do not wrap; sorting by header is on.
    QTableView* view = makeTable(parent, name, model);
    view->setSortingEnabled(true);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->horizontalHeader()->setStretchLastSection(true);
    view->setWordWrap(false);
    return view;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Every crane of an archive, for the plan of visits, and those the fleet query asks for.
struct CraneLists {
    // shown is what the crane list displays and all goes to the plan panel.
    std::vector<CraneSummary> shown;
    std::vector<CraneSummary> all;
};

// Header captions wrap on two lines rather than widen the columns past their values.
void fitColumns(QTableView& view) {
    // Each column is fitted to its contents first and then capped at 220 pixels. A column whose
    // values need 300 is cut to 220, and one needing 90 keeps 90.
    view.resizeColumnsToContents();
    for (int c = 0; c < view.model()->columnCount(); ++c) {
        view.setColumnWidth(c, std::min(view.columnWidth(c), 220));
    }
}

} // namespace

ArchiveWindow::ArchiveWindow(ArchiveWindowSetup setup, QWidget* parent)
    : QWidget(parent, Qt::Window), m_setup(std::move(setup)), m_source(&m_setup.archive) {
    setObjectName(QStringLiteral("Form_Archive"));
    setWindowTitle(QStringLiteral("Архив кранов"));
    // On a small screen at a large scale the window is smaller than its lists need: they scroll
    // inside, as the main window's pages do, while the buttons and the status line below them
    // stay in sight.
    auto* outer = new QVBoxLayout(this);
    auto* area = new QScrollArea(this);
    area->setFrameShape(QFrame::NoFrame);
    // A resizable widget takes the area's full size when there is room, and scrolls only when it
    // needs more.
    area->setWidgetResizable(true);
    auto* content = new QWidget(area);
    area->setWidget(content);
    outer->addWidget(area, 1);
    auto* pages = new QVBoxLayout(content);
    pages->setContentsMargins(0, 0, 0, 0);
    // The cranes and their readings on one page, the plan of visits on the other.
    Tabs_Archive = new QTabWidget(content);
    Tabs_Archive->setObjectName(QStringLiteral("Tabs_Archive"));
    Tabs_Archive->setDocumentMode(true);
    pages->addWidget(Tabs_Archive);
    auto* cranesPage = new QWidget(Tabs_Archive);
    cranesPage->setObjectName(QStringLiteral("TabSheet_Cranes"));
    auto* layout = new QVBoxLayout(cranesPage);
    layout->setContentsMargins(0, 4, 0, 0);
    Tabs_Archive->addTab(cranesPage, QStringLiteral("&Краны"));
    // The plan panel takes the prompts, preferences, point and date from the setup, and later gets
    // the full crane list from refreshFrom.
    m_planPanel =
        new VisitPlanPanel(VisitPlanSetup{m_setup.prompts, m_setup.printPrompts,
                                          m_setup.preferences, m_setup.point, m_setup.today},
                           Tabs_Archive);
    Tabs_Archive->addTab(m_planPanel, QStringLiteral("&План обследований"));

    auto* find = new QHBoxLayout;
    auto* findCaption = new QLabel(QStringLiteral("&Найти кран:"), this);
    Edit_Find = new QLineEdit(this);
    Edit_Find->setObjectName(QStringLiteral("Edit_Find"));
    Edit_Find->setPlaceholderText(QStringLiteral("номер крана или ВАЛТА-9М"));
    Edit_Find->setClearButtonEnabled(true);
    findCaption->setBuddy(Edit_Find);
    // The fleet query folds away, so that a small screen keeps its room for the lists.
    Button_Query = new QToolButton(this);
    Button_Query->setObjectName(QStringLiteral("Button_QueryShown"));
    Button_Query->setText(QStringLiteral("Запрос по &парку кранов"));
    Button_Query->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Button_Query->setCheckable(true);
    find->addWidget(findCaption);
    find->addWidget(Edit_Find, 1);
    find->addWidget(Button_Query);
    layout->addLayout(find);
    buildQuery(this, layout);
    connect(Button_Query, &QToolButton::toggled, this, &ArchiveWindow::showQuery);

    m_craneModel = new QStandardItemModel(this);
    m_craneFilter = new QSortFilterProxyModel(this);
    m_craneFilter->setSourceModel(m_craneModel);
    // Sorting uses the items' kSortRole values rather than their shown text.
    m_craneFilter->setSortRole(kSortRole);
    // Column -1 makes the filter match its text in any column, ignoring case. setFilterFixedString
    // takes the typed text literally, with no wildcards.
    m_craneFilter->setFilterKeyColumn(-1);
    m_craneFilter->setFilterCaseSensitivity(Qt::CaseInsensitive);
    Table_Cranes = table(this, "Table_Cranes", m_craneFilter);
    Table_Cranes->setSelectionMode(QAbstractItemView::SingleSelection);
    // Ten cranes at least are in sight at once, under a header of two lines and above the
    // scroll bar.
    Table_Cranes->setMinimumHeight(
        2 * Table_Cranes->fontMetrics().lineSpacing() + 12 +
        kCranesInSight * Table_Cranes->verticalHeader()->defaultSectionSize() +
        2 * Table_Cranes->frameWidth() + Table_Cranes->horizontalScrollBar()->sizeHint().height());
    connect(Edit_Find, &QLineEdit::textChanged, m_craneFilter,
            &QSortFilterProxyModel::setFilterFixedString);

    m_readingModel = new QStandardItemModel(this);
    auto* readingSort = new QSortFilterProxyModel(this);
    readingSort->setSourceModel(m_readingModel);
    readingSort->setSortRole(kSortRole);
    Table_Readings = table(this, "Table_Readings", readingSort);
    // Extended selection lets two readings be chosen together for comparing.
    Table_Readings->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Table_Readings->setToolTip(QStringLiteral("Выделите два чтения, чтобы сравнить их"));
    m_chart = new ResourceHistoryChart(this);

    auto* lower = new QSplitter(Qt::Horizontal, this);
    lower->addWidget(Table_Readings);
    lower->addWidget(m_chart);
    lower->setStretchFactor(0, 1);
    lower->setStretchFactor(1, 1);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(Table_Cranes);
    split->addWidget(lower);
    // The cranes take two parts of the height, and the readings with their chart take three.
    // Neither pane can be collapsed away by dragging.
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    split->setChildrenCollapsible(false);
    layout->addWidget(split, 1);

    // On a narrow screen the buttons go on two lines rather than off the window's edge.
    auto* buttons = new FlowLayout;
    Button_Open = button(this, "Button_Open", QStringLiteral("&Открыть чтение"));
    Button_Compare = button(this, "Button_Compare", QStringLiteral("&Сравнить два чтения"));
    Button_Export = button(this, "Button_Export", QStringLiteral("&Экспорт списка..."));
    auto* add = button(this, "Button_Add", QStringLiteral("&Добавить файлы..."));
    auto* refreshButton = button(this, "Button_Refresh", QStringLiteral("Об&новить"));
    auto* close = button(this, "Button_Close", QStringLiteral("Закрыть"));
    for (QPushButton* b : {Button_Open, Button_Compare, Button_Export, add, refreshButton, close}) {
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);

    auto* status = new QHBoxLayout;
    Label_State = new QLabel(this);
    Label_State->setObjectName(QStringLiteral("Label_State"));
    Label_State->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label_State->setWordWrap(true);
    ProgressBar_Import = new QProgressBar(this);
    ProgressBar_Import->setObjectName(QStringLiteral("ProgressBar_Import"));
    ProgressBar_Import->setMaximumWidth(240);
    ProgressBar_Import->hide();
    status->addWidget(Label_State, 1);
    status->addWidget(ProgressBar_Import);
    outer->addLayout(status);

    // Choosing another crane reloads its readings, while choosing other readings only updates
    // which buttons are enabled.
    connect(Table_Cranes->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ArchiveWindow::loadReadings);
    connect(Table_Readings->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ArchiveWindow::updateButtons);
    connect(Table_Readings, &QTableView::doubleClicked, this, &ArchiveWindow::openSelectedReading);
    connect(Button_Open, &QPushButton::clicked, this, &ArchiveWindow::openSelectedReading);
    connect(Button_Compare, &QPushButton::clicked, this, &ArchiveWindow::compareSelectedReadings);
    connect(Button_Export, &QPushButton::clicked, this, &ArchiveWindow::exportCranes);
    connect(add, &QPushButton::clicked, this, &ArchiveWindow::addFiles);
    connect(refreshButton, &QPushButton::clicked, this, &ArchiveWindow::refresh);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(Tabs_Archive, &QTabWidget::currentChanged, this, &ArchiveWindow::pageChanged);
    // The platform's Refresh key reloads just as the button does, and Escape closes the window.
    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    connect(f5, &QShortcut::activated, this, &ArchiveWindow::refresh);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    resize(980, 720);
    fitToScreen(*this);
    // Where the screen is short the query starts folded, so that the lists keep their room.
    const QScreen* shown = screen();
    // When the screen is not known, the query is shown.
    Button_Query->setChecked(shown == nullptr ||
                             shown->availableGeometry().height() >= kRoomForTheQuery);
    // Called directly because the button may stay unchecked, as it started. toggled is then never
    // emitted, and the group box would stay shown.
    showQuery(Button_Query->isChecked());
    // Nothing is chosen and no crane is loaded yet, so Open, Compare and Export all start
    // disabled.
    updateButtons();
}

ArchiveWindow::~ArchiveWindow() = default;

void ArchiveWindow::showQuery(bool shown) {
    GroupBox_Query->setVisible(shown);
    Button_Query->setArrowType(shown ? Qt::DownArrow : Qt::RightArrow);
}

void ArchiveWindow::buildQuery(QWidget* parent, QVBoxLayout* layout) {
    auto* box = new QGroupBox(parent);
    box->setObjectName(QStringLiteral("GroupBox_Query"));
    GroupBox_Query = box;
    auto* grid = new QGridLayout(box);
    const QDate today = QDate::currentDate();

    CB_Overload = new QCheckBox(QStringLiteral("Перегрузка лебедки не менее"), box);
    CB_Overload->setObjectName(QStringLiteral("CB_Overload"));
    SE_Overload = new QSpinBox(box);
    SE_Overload->setObjectName(QStringLiteral("SE_Overload"));
    // Overload limits run from 1 to 255 percent and start at 110; the date range defaults to the
    // past year up to today.
    SE_Overload->setRange(1, 255);
    SE_Overload->setValue(110);
    SE_Overload->setSuffix(QStringLiteral(" %"));
    DE_From = new QDateEdit(today.addYears(-1), box);
    DE_From->setObjectName(QStringLiteral("DE_From"));
    DE_To = new QDateEdit(today, box);
    DE_To->setObjectName(QStringLiteral("DE_To"));
    for (QDateEdit* d : {DE_From, DE_To}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        d->setDateRange(QDate(2000, 1, 1), QDate(2099, 12, 31));
    }
    grid->addWidget(CB_Overload, 0, 0);
    grid->addWidget(SE_Overload, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("с"), box), 0, 2, Qt::AlignRight);
    grid->addWidget(DE_From, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("по"), box), 0, 4, Qt::AlignRight);
    grid->addWidget(DE_To, 0, 5);

    CB_Used = new QCheckBox(QStringLiteral("Выработано ресурса не менее"), box);
    CB_Used->setObjectName(QStringLiteral("CB_Used"));
    SE_Used = new QSpinBox(box);
    SE_Used->setObjectName(QStringLiteral("SE_Used"));
    SE_Used->setRange(0, 1000);
    SE_Used->setValue(80);
    SE_Used->setSuffix(QStringLiteral(" %"));
    grid->addWidget(CB_Used, 1, 0);
    grid->addWidget(SE_Used, 1, 1);

    CB_LifeEnd = new QCheckBox(QStringLiteral("Срок службы кончается до"), box);
    CB_LifeEnd->setObjectName(QStringLiteral("CB_LifeEnd"));
    SE_LifeEnd = new QSpinBox(box);
    SE_LifeEnd->setObjectName(QStringLiteral("SE_LifeEnd"));
    SE_LifeEnd->setRange(2000, 2100);
    // The end of service life defaults to before next year.
    SE_LifeEnd->setValue(today.year() + 1);
    SE_LifeEnd->setSuffix(QStringLiteral(" года"));
    grid->addWidget(CB_LifeEnd, 2, 0);
    grid->addWidget(SE_LifeEnd, 2, 1);

    auto* run = button(box, "Button_Query", QStringLiteral("Вы&полнить запрос"));
    auto* all = button(box, "Button_All", QStringLiteral("&Все краны"));
    grid->addWidget(run, 1, 3, 1, 3);
    grid->addWidget(all, 2, 3, 1, 3);
    // Column 6 holds no widget and takes any spare width, keeping the conditions packed to the
    // left.
    grid->setColumnStretch(6, 1);
    connect(run, &QPushButton::clicked, this, &ArchiveWindow::runQuery);
    connect(all, &QPushButton::clicked, this, &ArchiveWindow::showAllCranes);
    // Changing a condition ticks it: the user means it to count.
    connect(SE_Overload, &QSpinBox::valueChanged, CB_Overload,
            [this] { CB_Overload->setChecked(true); });
    // Both dates belong to the overload condition, so changing either ticks its box. Each
    // connection has its checkbox as context and ends with it.
    connect(DE_From, &QDateEdit::dateChanged, CB_Overload,
            [this] { CB_Overload->setChecked(true); });
    connect(DE_To, &QDateEdit::dateChanged, CB_Overload, [this] { CB_Overload->setChecked(true); });
    connect(SE_Used, &QSpinBox::valueChanged, CB_Used, [this] { CB_Used->setChecked(true); });
    connect(SE_LifeEnd, &QSpinBox::valueChanged, CB_LifeEnd,
            [this] { CB_LifeEnd->setChecked(true); });
    layout->addWidget(box);
}

void ArchiveWindow::refresh() {
    refreshFrom(m_setup.archive, std::nullopt);
}

void ArchiveWindow::refreshFrom(ArchiveService& archive, std::optional<Problem> unreachable) {
    startWaiting(QStringLiteral("Чтение архива..."));
    // The work gets its own copy of the query, since it runs on the archive's thread while m_query
    // may change.
    const std::optional<FleetQuery> query = m_query;
    archive.run<CraneLists>(
        archive::Access::Read,
        [query](archive::Archive& a) -> Result<CraneLists> {
            auto all = a.cranes();
            if (!all) {
                return all.problem();
            }
            if (!query) {
                // Without a query both lists are the full crane list.
                return CraneLists{*all, *all};
            }
            auto shown = a.query(*query);
            if (!shown) {
                return shown.problem();
            }
            return CraneLists{std::move(shown).value(), std::move(all).value()};
        },
        this,
        [this, &archive, unreachable](Result<CraneLists> result) {
            if (!result) {
                ArchiveService* standIn = m_setup.standIn();
                if (!unreachable && standIn != nullptr && outOfReach(result.problem().kind)) {
                    // refreshFrom starts waiting before this call's stopWaiting runs below. The
                    // count therefore never reaches zero in between, and settled is not emitted
                    // early.
                    refreshFrom(*standIn, result.problem());
                } else {
                    setState(qs(result.problem().message()), true);
                }
                stopWaiting();
                return;
            }
            // From here on, readings, openings, comparisons and additions go to whichever archive
            // answered.
            m_source = &archive;
            m_unreachable = unreachable;
            m_planPanel->showCranes(std::move(result->all), archive.location().shown());
            showCranes(std::move(result->shown));
            stopWaiting();
        });
}

void ArchiveWindow::showListState() {
    setState(m_listState, m_unreachable.has_value());
}

void ArchiveWindow::pageChanged(int page) {
    // The commands below the pages that act on the crane list and its readings.
    for (QPushButton* b : {Button_Open, Button_Compare, Button_Export}) {
        // Page 0 is the cranes page; on the plan page these three buttons are hidden.
        b->setVisible(page == 0);
    }
}

void ArchiveWindow::runQuery() {
    FleetQuery query;
    if (CB_Overload->isChecked()) {
        // The dates are checked only when the overload condition is ticked, since only that
        // condition uses them.
        if (DE_To->date() < DE_From->date()) {
            setState(QStringLiteral("Дата «по» раньше даты «с»: кранов с такими перегрузками "
                                    "быть не может."),
                     true);
            return;
        }
        query.overloadMin = SE_Overload->value();
        query.from = dateOf(DE_From->date());
        query.to = dateOf(DE_To->date());
    }
    if (CB_Used->isChecked()) {
        query.usedMin = SE_Used->value();
    }
    if (CB_LifeEnd->isChecked()) {
        query.lifeEndBefore = SE_LifeEnd->value();
    }
    // With no condition ticked there is no query: all cranes are shown, and the boxes are unticked
    // by showAllCranes.
    if (!query.asksForOverloads() && !query.usedMin && !query.lifeEndBefore) {
        showAllCranes();
        return;
    }
    m_query = query;
    refresh();
}

void ArchiveWindow::showAllCranes() {
    for (QCheckBox* box : {CB_Overload, CB_Used, CB_LifeEnd}) {
        box->setChecked(false);
    }
    // Dropping the query makes the next refresh load the full list into both lists.
    m_query.reset();
    refresh();
}

void ArchiveWindow::showCranes(std::vector<CraneSummary> cranes) {
    // The crane chosen stays chosen when it is still in the list.
    const std::optional<CraneSummary> chosen = chosenCrane();
    m_cranes = std::move(cranes);
    // Selection signals are blocked while the model is refilled and the chosen row is selected
    // again, so loadReadings does not run on each change. The blocker lasts to the end of the
    // method, which is why loadReadings is called once explicitly below.
    const QSignalBlocker quiet(Table_Cranes->selectionModel());
    fillModel(*m_craneModel, cranesTable(m_cranes), m_setup.point);
    fitColumns(*Table_Cranes);
    int again = -1;
    // A crane counts as the same when both its crane number and its recorder number match. The
    // loop does not stop at a match, so the last match is kept.
    for (std::size_t i = 0; chosen && i < m_cranes.size(); ++i) {
        if (m_cranes[i].craneNumber == chosen->craneNumber &&
            m_cranes[i].recorderNumber == chosen->recorderNumber) {
            again = static_cast<int>(i);
        }
    }
    m_listState = qs(
        craneListStateText(QDir::toNativeSeparators(qs(m_source->location().shown())).toStdString(),
                           m_unreachable, m_query.has_value(), m_cranes.size()));
    showListState();
    if (again >= 0) {
        // The source row is mapped through the filter, which may sort the rows or hide the crane;
        // a crane filtered out maps to an invalid index.
        const QModelIndex index = m_craneFilter->mapFromSource(m_craneModel->index(again, 0));
        Table_Cranes->selectRow(index.row());
    }
    loadReadings();
    updateButtons();
}

std::optional<CraneSummary> ArchiveWindow::chosenCrane() const {
    const QModelIndexList rows = Table_Cranes->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    // The selected row is in the filter's order. Mapped back to the source model, it indexes
    // m_cranes, and a row past its end gives no crane.
    const int row = m_craneFilter->mapToSource(rows.front()).row();
    if (row < 0 || row >= static_cast<int>(m_cranes.size())) {
        return std::nullopt;
    }
    return m_cranes[static_cast<std::size_t>(row)];
}

void ArchiveWindow::loadReadings() {
    const std::optional<CraneSummary> crane = chosenCrane();
    if (!crane) {
        // With no crane chosen, the readings, their table and the chart are all cleared.
        m_readings.clear();
        m_readingsOf.clear();
        m_readingModel->clear();
        m_chart->clear();
        updateButtons();
        return;
    }
    startWaiting(QStringLiteral("Чтение истории крана..."));
    m_source->run<std::vector<StoredReading>>(
        archive::Access::Read,
        [crane = *crane](archive::Archive& archive) -> Result<std::vector<StoredReading>> {
            auto all = archive.history(crane.craneNumber);
            if (!all) {
                // A failed history read is passed on as it is.
                return all;
            }
            // The crane number may have had another recorder: the list is of this one's.
            return readingsOfRecorder(std::move(all).value(), crane.recorderNumber);
        },
        this,
        [this, key = crane->craneNumber + "/" +
                     crane->recorderNumber](Result<std::vector<StoredReading>> result) {
            // stopWaiting runs for every answer, even one dropped below, so the waiting count
            // stays balanced.
            stopWaiting();
            if (!result) {
                setState(qs(result.problem().message()), true);
                return;
            }
            const std::optional<CraneSummary> now = chosenCrane();
            if (!now || now->craneNumber + "/" + now->recorderNumber != key) {
                return; // another crane was chosen meanwhile; its answer is on the way
            }
            m_readingsOf = key;
            // Replaces the waiting text with the list's own state.
            showListState();
            showReadings(std::move(result).value());
        });
}

void ArchiveWindow::showReadings(std::vector<StoredReading> readings) {
    m_readings = std::move(readings);
    fillModel(*m_readingModel, readingsTable(m_readings), m_setup.point);
    fitColumns(*Table_Readings);
    std::vector<ResourceAssessment> assessments;
    for (const StoredReading& r : m_readings) {
        assessments.push_back(r.assessment);
    }
    const std::optional<CraneSummary> crane = chosenCrane();
    // An empty crane number is used when nothing is chosen.
    m_chart->showHistory(resourceHistory(crane ? crane->craneNumber : std::string(), assessments));
    // The newest reading chosen, ready to open.
    if (!m_readings.empty()) {
        // Once sorted ascending by the first column, the last row is the one selected.
        Table_Readings->sortByColumn(0, Qt::AscendingOrder);
        Table_Readings->selectRow(static_cast<int>(m_readings.size()) - 1);
    }
    updateButtons();
}

std::vector<const StoredReading*> ArchiveWindow::chosenReadings() const {
    std::vector<const StoredReading*> out;
    for (const QModelIndex& row : Table_Readings->selectionModel()->selectedRows()) {
        // selectedRows gives the first column of each row, whose kSortRole value is read through a
        // double as the reading's id.
        const std::int64_t id = static_cast<std::int64_t>(row.data(kSortRole).toDouble());
        for (const StoredReading& r : m_readings) {
            // The id is matched against m_readings, so a row whose id is not there adds nothing.
            if (r.id == id) {
                out.push_back(&r);
            }
        }
    }
    return out;
}

void ArchiveWindow::updateButtons() {
    const std::size_t chosen = chosenReadings().size();
    Button_Open->setEnabled(chosen == 1);
    Button_Compare->setEnabled(chosen == 2);
    // Export needs only a non-empty list, not a selection.
    Button_Export->setEnabled(!m_cranes.empty());
}

void ArchiveWindow::openSelectedReading() {
    const auto chosen = chosenReadings();
    if (chosen.size() != 1) {
        return;
    }
    const std::int64_t id = chosen.front()->id;
    const QString label = QStringLiteral("Архив, чтение %1 (%2)")
                              .arg(id)
                              .arg(QFileInfo(qs(chosen.front()->provenance.fileName)).fileName());
    startWaiting(QStringLiteral("Чтение дампа из архива..."));
    m_source->run<std::vector<std::uint8_t>>(
        archive::Access::Read, [id](archive::Archive& archive) { return archive.dumpBytes(id); },
        this,
        [this, label](Result<std::vector<std::uint8_t>> result) {
            stopWaiting();
            if (!result) {
                setState(qs(result.problem().message()), true);
                // Failures show both in the status line and in an error prompt.
                m_setup.prompts.error(this, qs(result.problem().message()));
                return;
            }
            // The status line no longer says it waits.
            showListState();
            // The parent window is raised and activated only when openReading reports success and
            // there is a parent.
            if (m_setup.openReading(*result, label) && parentWidget() != nullptr) {
                parentWidget()->raise();
                parentWidget()->activateWindow();
            }
        });
}

void ArchiveWindow::compareSelectedReadings() {
    auto chosen = chosenReadings();
    if (chosen.size() != 2) {
        return;
    }
    const std::int64_t a = chosen[0]->id;
    const std::int64_t b = chosen[1]->id;
    startWaiting(QStringLiteral("Сравнение чтений..."));
    m_source->run<ComparedReadings>(
        archive::Access::Read,
        [a, b](archive::Archive& archive) -> Result<ComparedReadings> {
            // Both dumps are decoded on the archive's thread, and the first failure ends the work
            // with its problem.
            auto first = decodeStored(archive, a);
            if (!first) {
                return first.problem();
            }
            auto second = decodeStored(archive, b);
            if (!second) {
                return second.problem();
            }
            // The readings are compared as of today's local date.
            return compareCraneReadings(**first, **second, localToday());
        },
        this,
        [this](Result<ComparedReadings> result) {
            stopWaiting();
            if (!result) {
                setState(qs(result.problem().message()), true);
                m_setup.prompts.error(this, qs(result.problem().message()));
                return;
            }
            showListState();
            std::string warning;
            for (const ComparisonWarning& w : result->warnings) {
                // Each warning goes on a line of its own, starting with a capital letter.
                warning += (warning.empty() ? "" : "\n") + capitalised(comparisonWarningText(w));
            }
            ComparisonDialog dialog(comparisonTexts(result->comparison, m_setup.point), warning,
                                    this);
            m_setup.prompts.runModal(dialog);
        });
}

void ArchiveWindow::exportCranes() {
    // What the list shows, in its order.
    std::vector<CraneSummary> shown;
    // Rows are taken through the filter, so the file holds just what the list shows, in its
    // current order. at() throws on a source row past the end of m_cranes.
    for (int row = 0; row < m_craneFilter->rowCount(); ++row) {
        const int source = m_craneFilter->mapToSource(m_craneFilter->index(row, 0)).row();
        shown.push_back(m_cranes.at(static_cast<std::size_t>(source)));
    }
    const QString target = m_setup.prompts.chooseTableFile(this, m_setup.preferences.dumpFolder(),
                                                           QStringLiteral("краны.xlsx"));
    if (target.isEmpty()) {
        return;
    }
    // The table is written with the same m_setup.point as the tables on screen.
    if (const auto written = writeTable(cranesTable(shown), target.toStdU16String(), m_setup.point);
        !written) {
        m_setup.prompts.error(this, qs(written.problem().message()));
        return;
    }
    setState(QStringLiteral("Список кранов записан: %1").arg(QDir::toNativeSeparators(target)),
             false);
}

void ArchiveWindow::addFiles() {
    const QStringList chosen =
        m_setup.prompts.chooseDumpFiles(this, m_setup.preferences.dumpFolder());
    if (chosen.isEmpty()) {
        return;
    }
    std::vector<std::filesystem::path> files;
    for (const QString& file : chosen) {
        files.emplace_back(file.toStdU16String());
    }
    // The bar runs from 0 to the number of files chosen, so with 5 files each finished file moves
    // it one fifth.
    ProgressBar_Import->setRange(0, static_cast<int>(files.size()));
    ProgressBar_Import->setValue(0);
    ProgressBar_Import->show();
    startWaiting(QStringLiteral("Добавление файлов в архив..."));
    // Progress goes to the window's thread through the service and is shown there, while this
    // window still stands.
    m_source->run<AddSummary>(
        archive::Access::Write,
        [files = std::move(files), this](archive::Archive& archive,
                                         const ArchiveService::Post& post) {
            return archive.addFiles(
                files, [&post, this](std::size_t done, std::size_t, const AddOutcome&) {
                    post([this, done] { ProgressBar_Import->setValue(static_cast<int>(done)); });
                });
        },
        this,
        [this](Result<AddSummary> result) {
            stopWaiting();
            ProgressBar_Import->hide();
            if (!result) {
                setState(qs(result.problem().message()), true);
                m_setup.prompts.error(this, qs(result.problem().message()));
                return;
            }
            const AddSummary& summary = *result;
            QString text = qs(addSummaryText(summary));
            // Each refused file adds a line with its name and, when there is one, the reason it
            // was refused.
            for (const AddOutcome& refused : summary.refused) {
                text += QStringLiteral("\n%1: %2")
                            .arg(qs(refused.fileName),
                                 qs(refused.refusal ? refused.refusal->message() : ""));
            }
            m_setup.prompts.information(this, text.trimmed());
            // m_setup.added is told before the list is reloaded from the archive.
            m_setup.added();
            refresh();
        });
}

QString ArchiveWindow::stateText() const {
    return Label_State->text();
}

void ArchiveWindow::setState(const QString& text, bool failed) {
    Label_State->setText(text);
    // Failures are shown in red; otherwise the default style is restored.
    Label_State->setStyleSheet(failed ? QStringLiteral("color: #c00000") : QString());
}

void ArchiveWindow::startWaiting(const QString& text) {
    // Counts operations that overlap, and the busy cursor stays until the last of them ends.
    ++m_waiting;
    setState(text, false);
    setCursor(Qt::BusyCursor);
}

void ArchiveWindow::stopWaiting() {
    if (--m_waiting == 0) {
        unsetCursor();
        emit settled();
    }
}

} // namespace valta9
