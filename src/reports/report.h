#pragma once

#include <QString>
#include <filesystem>

#include "files/atomic_file.h"

class QPagedPaintDevice;
class QPrinter;

namespace valta9 {

class PageCanvas;

// A printed report: its pages, each drawn on a canvas in millimetres. A report holds copies of
// what it prints, taken when it was built, so it draws the same pages however often it is asked.
class Report {
public:
    virtual ~Report() = default;

    // The window title of its preview and the document's name.
    [[nodiscard]] virtual QString title() const = 0;
    // How many pages the report takes when drawn on this canvas; at least one.
    [[nodiscard]] virtual int pageCount(const PageCanvas& canvas) const = 0;
    virtual void paintPage(const PageCanvas& canvas, int page) const = 0;
};

// Draws every page on the device, one page after the other, in the device's current page layout.
// False when the device cannot be painted on.
bool renderReport(const Report& report, QPagedPaintDevice& device);
// The same on a printer, limited to the pages chosen in its print dialog.
bool renderReport(const Report& report, QPrinter& printer);

// Writes the report's pages as a PDF file on A4 portrait with 10 mm margins, through the atomic
// writer under `rules`; the problem when it cannot be written.
Result<void> writeReportPdf(const Report& report, const std::filesystem::path& path,
                            const files::WriteRules& rules = {});

} // namespace valta9
