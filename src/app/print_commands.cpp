#include "app/print_commands.h"

#include <QAction>
#include <QPrinter>

#include "app/main_window.h"
#include "presentation/info_card.h"
#include "reports/chart_print.h"
#include "reports/frame_range_dialog.h"
#include "reports/info_card_report.h"
#include "reports/operative_sheet_report.h"
#include "reports/overload_table_report.h"
#include "reports/print_form.h"
#include "reports/print_prompts.h"
#include "views/apply_texts.h"
#include "views/param_chart_page.h"
#include "views/prompts.h"
#include "views/rele_chart_page.h"

namespace valta9 {

namespace {

// What the card copies, as the window's views hold it now.
ViewTexts cardViews(const QWidget& window) {
    const CardSources& sources = infoCardSources();
    return readTexts(window, sources.texts, sources.visibility, sources.bars);
}

} // namespace

PrintCommands::PrintCommands(TForm_Main& window, Prompts& prompts, PrintPrompts& printPrompts)
    : QObject(&window), m_window(window), m_prompts(prompts), m_printPrompts(printPrompts) {
    const std::pair<const char*, void (PrintCommands::*)()> commands[] = {
        {"M_IK", &PrintCommands::M_IKClick},   {"M_Grf", &PrintCommands::M_GrfClick},
        {"M_KZ", &PrintCommands::M_KZClick},   {"M_Oper", &PrintCommands::M_OperClick},
        {"M_Per", &PrintCommands::M_PerClick},
    };
    for (const auto& [name, handler] : commands) {
        if (auto* item = window.findChild<QAction*>(QString::fromLatin1(name))) {
            item->setEnabled(true);
            connect(item, &QAction::triggered, this, handler);
        }
    }
}

PrintCommands::~PrintCommands() = default;

std::string PrintCommands::viewText(const char* name) const {
    return widgetText(m_window.findChild<QWidget*>(QString::fromLatin1(name))).toStdString();
}

void PrintCommands::preview(std::unique_ptr<Report> report) {
    TForm_Print::preview(std::move(report), m_prompts, m_printPrompts, &m_window,
                         m_window.image().file);
}

void PrintCommands::M_IKClick() {
    preview(std::make_unique<InfoCardReport>(infoCardFromViews(cardViews(m_window))));
}

void PrintCommands::M_GrfClick() {
    printChartOf(m_window.findChild<ParamChartPage*>()->chart(), QStringLiteral("Chart_Param"));
}

void PrintCommands::M_KZClick() {
    printChartOf(m_window.findChild<ReleChartPage*>()->chart(), QStringLiteral("Chart_Rele"));
}

void PrintCommands::printChartOf(QChart* chart, const QString& jobName) {
    if (!m_chartPrinter) {
        m_chartPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    if (!m_printPrompts.choosePrinter(&m_window, *m_chartPrinter)) {
        return;
    }
    if (!printChart(*chart, *m_chartPrinter, jobName)) {
        m_prompts.error(&m_window, QStringLiteral("Не удалось напечатать график: принтер "
                                                  "не принял задание."));
    }
}

void PrintCommands::M_OperClick() {
    {
        TForm_Kadr1 dialog(m_prompts, &m_window);
        if (dialog.exec() == QDialog::Accepted && dialog.range()) {
            Oper_Home = dialog.range()->first;
            Oper_End = dialog.range()->last;
        }
    }
    // The sheet follows whichever way the dialog was closed.
    preview(OperativeSheetReport::of(m_window.image().frames, operRange(), viewText("Edit_NKr"),
                                     viewText("Edit_NRP"), m_window.decimalPoint()));
}

void PrintCommands::M_PerClick() {
    preview(OverloadTableReport::of(m_window.image().overloads, viewText("Edit_NKr"),
                                    viewText("Edit_NRP"), m_window.decimalPoint()));
}

} // namespace valta9
