#pragma once

#include <QObject>
#include <memory>
#include <string>

#include "presentation/print_lists.h"

class QChart;
class QPrinter;

namespace valta9 {

class Prompts;
class PrintPrompts;
class Report;
class TForm_Main;

// The five commands of the menu "Печать": the information card, the two charts, the operative
// information and the overloads. They read the window as it stands when they are given; the
// frame range of the operative sheet stays from one command to the next, across dumps.
class PrintCommands : public QObject {
    Q_OBJECT
public:
    // Enables and connects the window's print menu items.
    PrintCommands(TForm_Main& window, Prompts& prompts, PrintPrompts& printPrompts);
    ~PrintCommands() override;

    void M_IKClick();
    void M_GrfClick();
    void M_KZClick();
    void M_OperClick();
    void M_PerClick();

    // The frames the next operative sheet lists unless the dialog takes another range.
    [[nodiscard]] FrameRange operRange() const { return {Oper_Home, Oper_End}; }

private:
    void printChartOf(QChart* chart, const QString& jobName);
    void preview(std::unique_ptr<Report> report);
    [[nodiscard]] std::string viewText(const char* name) const;

    TForm_Main& m_window;
    Prompts& m_prompts;
    PrintPrompts& m_printPrompts;
    // The printer chosen in the print dialog stays the charts' printer for later prints.
    std::unique_ptr<QPrinter> m_chartPrinter;
    int Oper_Home = 0;
    int Oper_End = 0;
};

} // namespace valta9
