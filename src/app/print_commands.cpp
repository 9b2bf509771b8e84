/*
 * Connects the six print menu actions to handlers that either build a report from the main
 * window's current state and open it in the print preview, or send a chart straight to a printer.
 * The constructor connects each action in the setup's array, by position, to the matching handler,
 * so the array order must follow the handler order. The chart printer is created on the first
 * chart print and then kept. The operative sheet's frame range carries over from one call to the
 * next.
 */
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
#include "reports/resource_report.h"
#include "views/chart_page.h"
#include "views/prompts.h"

namespace valta9 {

namespace {

// What the card copies, as the window's views show it now.
InfoCard cardOf(const TForm_Main& window) {
    return infoCardFromViews(window.shownTexts());
}

} // namespace

// Parented to the window, so Qt deletes the commands together with it.
PrintCommands::PrintCommands(PrintSetup setup) : QObject(&setup.window), m_setup(std::move(setup)) {
    const std::array<void (PrintCommands::*)(), 6> handlers{
        &PrintCommands::M_IKClick,   &PrintCommands::M_GrfClick, &PrintCommands::M_KZClick,
        &PrintCommands::M_OperClick, &PrintCommands::M_PerClick, &PrintCommands::M_ResClick};
    // Action i triggers handler i: actions[0] runs M_IKClick and actions[5] runs M_ResClick.
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        connect(m_setup.actions[i], &QAction::triggered, this, handlers[i]);
    }
}

PrintCommands::~PrintCommands() = default;

void PrintCommands::preview(std::unique_ptr<Report> report) {
    TForm_Print::preview(std::move(report), m_setup.prompts, m_setup.printPrompts, &m_setup.window,
                         m_setup.window.image().file);
}

void PrintCommands::M_IKClick() {
    preview(std::make_unique<InfoCardReport>(cardOf(m_setup.window)));
}

void PrintCommands::M_GrfClick() {
    printChartOf(m_setup.paramChart, QStringLiteral("Chart_Param"));
}

void PrintCommands::M_KZClick() {
    printChartOf(m_setup.releChart, QStringLiteral("Chart_Rele"));
}

void PrintCommands::printChartOf(ChartPage& page, const QString& jobName) {
    // Created on first use and then kept, so the printer chosen once is offered again next time.
    if (!m_chartPrinter) {
        m_chartPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    // If the printer dialog is cancelled, the command ends with no print and no error.
    if (!m_setup.printPrompts.choosePrinter(&m_setup.window, *m_chartPrinter)) {
        return;
    }
    if (!printChart(*page.chart(), *m_chartPrinter, jobName)) {
        m_setup.prompts.error(&m_setup.window, QStringLiteral("Не удалось напечатать график: "
                                                              "принтер не принял задание."));
    }
}

void PrintCommands::M_OperClick() {
    TForm_Kadr1 dialog(m_setup.prompts, &m_setup.window, operRange());
    // A dialog accepted without a range counts as cancelled, and the stored range stays as it was.
    if (dialog.exec() != QDialog::Accepted || !dialog.range()) {
        return; // "Отмена" prints nothing
    }
    // Stored before the report is built, so operRange() below and the next dialog both use the new
    // range.
    Oper_Home = dialog.range()->first;
    Oper_End = dialog.range()->last;
    const InfoCard card = cardOf(m_setup.window);
    preview(OperativeSheetReport::of(m_setup.window.image().frames, operRange(), card.craneNumber,
                                     card.recorderNumber, m_setup.window.decimalPoint()));
}

void PrintCommands::M_PerClick() {
    const InfoCard card = cardOf(m_setup.window);
    preview(OverloadTableReport::of(m_setup.window.image().overloads, card.craneNumber,
                                    card.recorderNumber, m_setup.window.decimalPoint()));
}

void PrintCommands::M_ResClick() {
    preview(std::make_unique<ResourceReport>(
        resourceSheet(m_setup.window.image(), m_setup.window.assessment(),
                      m_setup.window.decimalPoint(), localToday())));
}

} // namespace valta9
