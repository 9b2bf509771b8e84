#pragma once

#include <QPrintPreviewDialog>
#include <filesystem>
#include <memory>

#include "reports/report.h"

class QAction;

namespace valta9 {

class Prompts;
class PrintPrompts;

// The report form: one report in the print preview (page view, zoom, printer set-up, print),
// with "Сохранить в PDF..." beside them. It is not modal, and it frees itself when closed. Each
// print command builds its report and hands it to a form of its own, so a command given while
// another report is in preview never builds that report again.
class TForm_Print : public QPrintPreviewDialog {
    Q_OBJECT
public:
    // `source` is the dump the report was made from, which "Сохранить в PDF..." never replaces.
    TForm_Print(std::unique_ptr<Report> report, Prompts& prompts, PrintPrompts& printPrompts,
                QWidget* parent, std::filesystem::path source = {});

    // Builds a form for `report` and shows it.
    static TForm_Print* preview(std::unique_ptr<Report> report, Prompts& prompts,
                                PrintPrompts& printPrompts, QWidget* parent,
                                std::filesystem::path source = {});

    [[nodiscard]] const Report& report() const { return *m_report; }
    [[nodiscard]] QAction* savePdfAction() const { return m_savePdf; }

    // "Сохранить в PDF...": asks for a file and writes the report's pages into it.
    void SavePdfClick();

private:
    std::unique_ptr<Report> m_report;
    Prompts& m_prompts;
    PrintPrompts& m_printPrompts;
    std::filesystem::path m_source;
    QAction* m_savePdf;
};

} // namespace valta9
