#pragma once

// Reads back the PDF files the reports write, through poppler's pdftotext, so that tests check
// what a reader of the file gets rather than what the code meant to draw.

#include <QProcess>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <vector>

namespace valta9::test {

inline constexpr double kPointsToMm = 25.4 / 72;

// The text of every page as pdftotext lays it out, pages separated by form feeds; empty when
// the file cannot be read.
inline QString pdfLayoutText(const QString& path) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                             QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// One page's text per entry.
inline QStringList pdfPages(const QString& path) {
    QStringList pages = pdfLayoutText(path).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) {
        pages.removeLast();
    }
    return pages;
}

// The non-blank lines of a page, trimmed, with runs of blanks between words made single.
inline QStringList pageLines(const QString& page) {
    QStringList lines;
    for (const QString& line : page.split(QLatin1Char('\n'))) {
        const QString simple = line.simplified();
        if (!simple.isEmpty()) {
            lines << simple;
        }
    }
    return lines;
}

struct PdfWord {
    QString text;
    int page = 0;    // from 0
    double left = 0; // millimetres from the paper's left edge
    double top = 0;  // millimetres from the paper's top edge
    double right = 0;
    double bottom = 0;
};

struct PdfLayout {
    std::vector<QSizeF> pageSizes; // millimetres
    std::vector<PdfWord> words;
};

// Every word with its box, and every page's size.
inline PdfLayout pdfLayout(const QString& path) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                             QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    PdfLayout layout;
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) {
        return layout;
    }
    QXmlStreamReader xml(tool.readAllStandardOutput());
    const auto mm = [&xml](const char* name) {
        return xml.attributes().value(QLatin1String(name)).toDouble() * kPointsToMm;
    };
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QLatin1String("page")) {
            layout.pageSizes.emplace_back(mm("width"), mm("height"));
        } else if (xml.name() == QLatin1String("word")) {
            PdfWord word;
            word.page = static_cast<int>(layout.pageSizes.size()) - 1;
            word.left = mm("xMin");
            word.top = mm("yMin");
            word.right = mm("xMax");
            word.bottom = mm("yMax");
            word.text = xml.readElementText();
            layout.words.push_back(word);
        }
    }
    return layout;
}

} // namespace valta9::test
