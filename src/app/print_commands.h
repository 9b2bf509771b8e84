#pragma once

#include <QObject>
#include <array>
#include <memory>
#include <string>

#include "presentation/print_lists.h"

class QAction;
class QChart;
class QPrinter;

namespace valta9 {

class ChartPage;
class Prompts;
class PrintPrompts;
class Report;
class TForm_Main;

// What the print commands work with, handed over by the window that owns it all.
struct PrintSetup {
    TForm_Main& window;
    Prompts& prompts;
    PrintPrompts& printPrompts;
    std::array<QAction*, 6> actions; // M_IK M_Grf M_KZ M_Oper M_Per M_Res
    ChartPage& paramChart;
    ChartPage& releChart;
};

// The commands of the menu "Печать": the information card, the two charts, the operative
// information, the overloads and the assessment of the remaining resource. They read the window as
// it stands when they are given; the frame range of the operative sheet stays from one command to
// the next, across dumps.
class PrintCommands : public QObject {
    Q_OBJECT
public:
    // Connects the window's print menu items; the window enables them while a dump is open.
    explicit PrintCommands(PrintSetup setup);
    ~PrintCommands() override;

    void M_IKClick();
    void M_GrfClick();
    void M_KZClick();
    void M_OperClick();
    void M_PerClick();
    void M_ResClick();

    // The frames the next operative sheet lists, and the dialog offers: the range last taken,
    // 0 to 200 before any.
    [[nodiscard]] FrameRange operRange() const { return {Oper_Home, Oper_End}; }

private:
    void printChartOf(ChartPage& page, const QString& jobName);
    void preview(std::unique_ptr<Report> report);

    PrintSetup m_setup;
    // The printer chosen in the print dialog stays the charts' printer for later prints.
    std::unique_ptr<QPrinter> m_chartPrinter;
    int Oper_Home = 0;
    int Oper_End = 200;
};

} // namespace valta9
