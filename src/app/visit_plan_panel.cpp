/*
 * Builds the visit plan panel: a spin box of months, a count label, and print and export buttons
 * above a sortable table. replan recomputes the plan from the stored cranes, the setup's today and
 * the horizon. It then refills the model, sizes the columns and updates the label and buttons.
 * replan runs on construction, on every horizon change and from showCranes. Printing and export
 * both use m_plan and m_madeOn from the last replan, so they match the rows shown.
 */
#include "app/visit_plan_panel.h"

#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/preferences.h"
#include "export/record_tables.h"
#include "export/table_files.h"
#include "presentation/visit_plan_texts.h"
#include "reports/print_form.h"
#include "reports/visit_plan_report.h"
#include "views/prompts.h"
#include "views/qs.h"
#include "views/table_model.h"
#include "views/widgets.h"

namespace valta9 {

namespace {

// A year ahead unless the user says otherwise: the visits of the coming season.
constexpr int kDefaultHorizonMonths = 12;
// The spin box runs from 0 up to this many months.
constexpr int kLongestHorizonMonths = 120;

// The least width `text` takes when broken between words into two lines at most.
int twoLineWidth(const QFontMetrics& metrics, const QString& text) {
    // Splits only on spaces. A text with one word, or none, returns its full single-line width.
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int best = metrics.horizontalAdvance(text);
    // Tries every break point between words and keeps the narrowest result. For words A B C it
    // compares the whole line, max(A, "B C") and max("A B", C).
    for (qsizetype at = 1; at < words.size(); ++at) {
        best = std::min(best, std::max(metrics.horizontalAdvance(words.mid(0, at).join(' ')),
                                       metrics.horizontalAdvance(words.mid(at).join(' '))));
    }
    return best;
}

} // namespace

VisitPlanPanel::VisitPlanPanel(VisitPlanSetup setup, QWidget* parent)
    : QWidget(parent), m_setup(std::move(setup)) {
    setObjectName(QStringLiteral("Panel_Plan"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* top = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Прогноз &на"), this);
    SE_Horizon = new QSpinBox(this);
    SE_Horizon->setObjectName(QStringLiteral("SE_Horizon"));
    SE_Horizon->setRange(0, kLongestHorizonMonths);
    SE_Horizon->setValue(kDefaultHorizonMonths);
    SE_Horizon->setSuffix(QStringLiteral(" мес."));
    SE_Horizon->setToolTip(QStringLiteral("Краны, которым к концу этого срока нужно очередное "
                                          "чтение или которые достигнут 80 или 100 % ресурса"));
    caption->setBuddy(SE_Horizon);
    Label_Count = new QLabel(this);
    Label_Count->setObjectName(QStringLiteral("Label_PlanCount"));
    Button_Print = new QPushButton(QStringLiteral("Пе&чать плана..."), this);
    Button_Print->setObjectName(QStringLiteral("Button_PrintPlan"));
    Button_Export = new QPushButton(QStringLiteral("Экспорт пла&на..."), this);
    Button_Export->setObjectName(QStringLiteral("Button_ExportPlan"));
    top->addWidget(caption);
    top->addWidget(SE_Horizon);
    top->addWidget(Label_Count, 1);
    top->addWidget(Button_Print);
    top->addWidget(Button_Export);
    layout->addLayout(top);

    m_model = new QStandardItemModel(this);
    auto* sorted = new QSortFilterProxyModel(this);
    sorted->setSourceModel(m_model);
    // The proxy sorts by the model's kSortRole data rather than the displayed text.
    sorted->setSortRole(kSortRole);
    Table_Plan = makeTable(this, "Table_Plan", sorted);
    Table_Plan->horizontalHeader()->setStretchLastSection(true);
    // Captions on two lines, so that the reasons keep the width.
    Table_Plan->horizontalHeader()->setDefaultAlignment(
        Qt::Alignment(static_cast<int>(Qt::AlignCenter) | Qt::TextWordWrap));
    // Room for two lines of caption text plus 8 pixels.
    Table_Plan->horizontalHeader()->setMinimumHeight(
        2 * Table_Plan->horizontalHeader()->fontMetrics().lineSpacing() + 8);
    // The reasons break into lines rather than end in "…" where the window is narrow.
    Table_Plan->setWordWrap(true);
    Table_Plan->setTextElideMode(Qt::ElideNone);
    // The plan's own order, by the day each crane is due, until a heading is clicked.
    Table_Plan->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    Table_Plan->setSortingEnabled(true);
    layout->addWidget(Table_Plan, 1);

    // The rows grow and shrink with the reasons' width.
    connect(Table_Plan->horizontalHeader(), &QHeaderView::sectionResized, Table_Plan,
            &QTableView::resizeRowsToContents);
    // Resizes of the viewport reach eventFilter, which refits the row heights.
    Table_Plan->viewport()->installEventFilter(this);
    connect(SE_Horizon, &QSpinBox::valueChanged, this, &VisitPlanPanel::replan);
    connect(Button_Print, &QPushButton::clicked, this, &VisitPlanPanel::printPlan);
    connect(Button_Export, &QPushButton::clicked, this, &VisitPlanPanel::exportPlan);
    replan();
}

VisitPlanPanel::~VisitPlanPanel() = default;

bool VisitPlanPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Table_Plan->viewport() && event->type() == QEvent::Resize) {
        // After the last section has taken its new width.
        QTimer::singleShot(0, Table_Plan, &QTableView::resizeRowsToContents);
    }
    return QWidget::eventFilter(watched, event);
}

void VisitPlanPanel::showCranes(std::vector<CraneSummary> cranes, std::string archiveName) {
    m_cranes = std::move(cranes);
    m_archiveName = std::move(archiveName);
    replan();
}

void VisitPlanPanel::replan() {
    // Today is asked afresh at each replan, so a plan left open overnight moves on at the next
    // change.
    m_madeOn = m_setup.today();
    m_plan = planVisits(m_cranes, m_madeOn, SE_Horizon->value());
    fillModel(*m_model, visitPlanTable(m_plan, m_madeOn), m_setup.point);
    // Each column as wide as its values or its caption on two lines, the reasons last with what
    // is left.
    for (int c = 0; c + 1 < m_model->columnCount(); ++c) {
        const int values = static_cast<const QAbstractItemView*>(Table_Plan)->sizeHintForColumn(c);
        const int caption = twoLineWidth(Table_Plan->horizontalHeader()->fontMetrics(),
                                         m_model->headerData(c, Qt::Horizontal).toString());
        // For example, values 90 and caption 150 give max(90, 166) = 166. Values 300 give 300,
        // capped to 220.
        Table_Plan->setColumnWidth(c, std::min(std::max(values, caption + 16), 220));
    }
    Table_Plan->resizeRowsToContents();
    Label_Count->setText(qs(visitPlanCountText(m_plan.size(), m_cranes.size())));
    // With no cranes loaded there is nothing to print or export.
    Button_Print->setEnabled(!m_cranes.empty());
    Button_Export->setEnabled(!m_cranes.empty());
}

void VisitPlanPanel::printPlan() {
    TForm_Print::preview(
        std::make_unique<VisitPlanReport>(visitPlanSheet(
            m_plan, m_cranes.size(), m_madeOn, SE_Horizon->value(), m_archiveName, m_setup.point)),
        m_setup.prompts, m_setup.printPrompts, this);
}

void VisitPlanPanel::exportPlan() {
    const QString target = m_setup.prompts.chooseTableFile(
        this, m_setup.preferences.dumpFolder(), QStringLiteral("план обследований.xlsx"));
    if (target.isEmpty()) {
        return;
    }
    // The table is rebuilt from m_plan, so the file keeps the plan's own row order, not the view's
    // current sort.
    if (const auto written =
            writeTable(visitPlanTable(m_plan, m_madeOn), target.toStdU16String(), m_setup.point);
        !written) {
        m_setup.prompts.error(this, qs(written.problem().message()));
        return;
    }
    // On success the count label also shows the written path, with native separators.
    Label_Count->setText(
        qs(visitPlanCountText(m_plan.size(), m_cranes.size())) +
        QStringLiteral("; план записан: %1").arg(QDir::toNativeSeparators(target)));
}

} // namespace valta9
