#include "reports/print_form.h"

#include <QAction>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>
#include <algorithm>

#include "reports/page_canvas.h"
#include "reports/print_prompts.h"
#include "views/prompts.h"

namespace valta9 {

namespace {

// Fine enough that the pages break where they do in a saved PDF.
constexpr int kPreviewResolution = 1200;

} // namespace

TForm_Print::TForm_Print(std::unique_ptr<Report> report, Prompts& prompts,
                         PrintPrompts& printPrompts, QWidget* parent, std::filesystem::path source)
    : QPrintPreviewDialog(parent), m_report(std::move(report)), m_prompts(prompts),
      m_printPrompts(printPrompts), m_source(std::move(source)),
      m_savePdf(new QAction(QStringLiteral("Сохранить в PDF..."), this)) {
    setObjectName(QStringLiteral("Form_Print"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_report->title());
    printer()->setResolution(kPreviewResolution);
    printer()->setPageLayout(reportPageLayout());
    printer()->setDocName(m_report->title());
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* printer) { renderReport(*m_report, *printer); });

    m_savePdf->setObjectName(QStringLiteral("Action_SavePdf"));
    if (auto* toolbar = findChild<QToolBar*>()) {
        toolbar->addSeparator();
        toolbar->addAction(m_savePdf);
    } else {
        addAction(m_savePdf);
    }
    connect(m_savePdf, &QAction::triggered, this, &TForm_Print::SavePdfClick);

    // A page across the window's width, where its lines can be read, rather than the whole page
    // in a small window (38.8 % on a laptop); the window as tall as the screen allows.
    if (auto* view = findChild<QPrintPreviewWidget*>()) {
        view->setZoomMode(QPrintPreviewWidget::FitToWidth);
    }
    // The dialog's first tool is "fit width": triggered, it shows itself chosen as well.
    if (auto* toolbar = findChild<QToolBar*>()) {
        const QList<QAction*> tools = toolbar->actions();
        if (!tools.isEmpty() && tools.front()->isCheckable()) {
            tools.front()->trigger();
        }
    }
    if (const QScreen* shown = screen()) {
        const QRect room = shown->availableGeometry();
        resize(std::min(room.width() * 9 / 10, 900), room.height() * 9 / 10);
    }
}

TForm_Print* TForm_Print::preview(std::unique_ptr<Report> report, Prompts& prompts,
                                  PrintPrompts& printPrompts, QWidget* parent,
                                  std::filesystem::path source) {
    auto* form =
        new TForm_Print(std::move(report), prompts, printPrompts, parent, std::move(source));
    form->setWindowModality(Qt::NonModal);
    form->show();
    return form;
}

void TForm_Print::SavePdfClick() {
    const QString path =
        m_printPrompts.choosePdfFile(this, m_report->title() + QStringLiteral(".pdf"));
    if (path.isEmpty()) {
        return;
    }
    files::WriteRules rules;
    if (!m_source.empty()) {
        rules.inputs.push_back(m_source);
    }
    if (const auto written =
            writeReportPdf(*m_report, std::filesystem::path(path.toStdU16String()), rules);
        !written) {
        m_prompts.error(this, QString::fromStdString(written.problem().message()));
    }
}

} // namespace valta9
