/*
 * Builds the plain-text summary of a loaded dump. summaryText builds the main view to get the
 * window's own texts, then a Writer collects headings, indented lines and caption–value fields
 * into one string. The sections are file facts and open messages, the service page's components
 * group by group, load bands with bar charts, overloads, the frame ring and the settings flags.
 * Captions are padded by characters, so the columns line up for Russian text, and the decimal
 * separator `point` is passed on to the view and the lifted-mass sentences.
 */
#include "cli/summary.h"

#include <algorithm>

#include "cli/text_columns.h"
#include "presentation/components.h"
#include "presentation/load_bands.h"
#include "presentation/main_view.h"
#include "presentation/overload_texts.h"
#include "text/utf8.h"

namespace valta9 {

namespace {

// Holds a reference to the view texts, which must outlive it; take() moves the collected text out,
// so it is called once, at the end.
class Writer {
public:
    explicit Writer(const ViewTexts& views) : m_views(views) {}

    // A blank line goes before every heading except the first, so sections are separated without a
    // leading empty line.
    void heading(std::string_view title) {
        if (!m_out.empty()) {
            m_out += '\n';
        }
        m_out.append(title);
        m_out += '\n';
    }
    // Texts from the dump and the file's name reach a terminal: their control characters are
    // written out rather than obeyed.
    void line(std::string_view text) {
        m_out += "  ";
        m_out.append(escapeControls(text));
        m_out += '\n';
    }
    // The caption is padded to 46 characters, so every value starts in the same column.
    void field(std::string_view caption, std::string_view value) {
        line(padded(caption, 46) + std::string(value));
    }
    // A component with no text in the views gets an empty value rather than being skipped.
    void view(std::string_view caption, std::string_view component) {
        const std::string* text = m_views.find(component);
        field(caption, text ? *text : "");
    }
    std::string take() { return std::move(m_out); }

private:
    const ViewTexts& m_views;
    std::string m_out;
};

// Twenty cells of 5% each: the percent is clamped to 0..100 and divided down, so 47 gives 9 filled
// cells and 11 dots, 100 gives 20, and a negative value none.
std::string bar(int percent) {
    const int cells = std::clamp(percent, 0, 100) / 5;
    std::string out;
    for (int i = 0; i < 20; ++i) {
        out += i < cells ? "█" : "·";
    }
    return out;
}

// One row per band for the 15 bands, columns 18, 13 and 13 characters wide; the arrays read here
// need at least 15 entries. The bar and its percent come from duty.barPercent.
void writeLoadBands(Writer& w, const LoadedImage& image) {
    w.heading("Наработка: циклы нагружения по диапазонам нагрузок");
    w.line(padded("Диапазон", 18) + padded("Лебедка №1", 13) + padded("Лебедка №2", 13) +
           "Диаграмма циклов, лебедка №1");
    for (std::size_t band = 0; band < 15; ++band) {
        const int percent = image.duty.barPercent[band];
        w.line(padded(kLoadBandCaptions[band], 18) +
               padded(std::to_string(image.service.workingCycles[band]), 13) +
               padded(std::to_string(image.service.relativeCycles[band]), 13) + bar(percent) + " " +
               std::to_string(percent) + "%");
    }
}

void writeOverloads(Writer& w, const LoadedImage& image, std::string_view point) {
    w.heading("Перегрузки");
    const auto records = std::count_if(image.overloads.begin(), image.overloads.end(),
                                       [](const OverloadRecord& r) { return !r.empty(); });
    // Only records that are not empty are counted as broken, so an empty slot's checksum never
    // counts.
    const auto broken =
        std::count_if(image.overloads.begin(), image.overloads.end(),
                      [](const OverloadRecord& r) { return !r.empty() && !r.checksumOk; });
    w.field("Записей о перегрузках:",
            std::to_string(records) +
                " из 100, с ошибкой контрольной суммы: " + std::to_string(broken));
    bool any = false;
    for (int winch = 1; winch <= 2; ++winch) {
        if (const auto sentence = maxOverloadSentence(image.overloads, winch)) {
            w.line(*sentence);
            any = true;
        }
    }
    // When neither winch yields a sentence, one line saying there were no overloads is written
    // instead.
    if (!any) {
        w.line("Перегрузок не было.");
    }
    // Every total is listed, a failed checksum included, with a note appended that the window
    // hides it.
    for (const LiftedMassTotal& total : image.totals) {
        w.line(liftedMassSentence(total, point) +
               (total.valid ? "" : " (ошибка контрольной суммы, в окне скрыто)"));
    }
}

void writeFrames(Writer& w, const LoadedImage& image) {
    w.heading("Кадры");
    const auto broken = std::count_if(image.frames.begin(), image.frames.end(),
                                      [](const FrameRecord& f) { return !f.checksumOk; });
    w.field("Кадров в кольце:", std::to_string(image.frames.size()) +
                                    ", с ошибкой контрольной суммы: " + std::to_string(broken));
    // The earliest and latest frames with a good checksum, in ring order; with no good frame, both
    // lines are left out. lastGood cannot be rend once firstGood was found, since both search the
    // same frames.
    const auto firstGood = std::find_if(image.frames.begin(), image.frames.end(),
                                        [](const FrameRecord& f) { return f.checksumOk; });
    const auto lastGood = std::find_if(image.frames.rbegin(), image.frames.rend(),
                                       [](const FrameRecord& f) { return f.checksumOk; });
    if (firstGood != image.frames.end()) {
        w.field("Самый ранний исправный кадр:", std::to_string(firstGood->number) + " (" +
                                                    firstGood->date() + " " + firstGood->time() +
                                                    ")");
        w.field("Самый поздний исправный кадр:", std::to_string(lastGood->number) + " (" +
                                                     lastGood->date() + " " + lastGood->time() +
                                                     ")");
    }
}

} // namespace

// Sections come in a fixed order: file facts, the service page, load bands, overloads, frames,
// then settings.
std::string summaryText(const LoadedImage& image, const OpenReport& report,
                        std::string_view point) {
    const MainView view = buildMainView(image, point);
    Writer w(view.views);

    w.heading("Дамп РП ВАЛТА-9");
    w.field("Файл:", image.path);
    w.field("Размер:", std::to_string(image.fileSize) + " байт");
    w.field("Версия БТП:", image.btpVersion ? std::to_string(*image.btpVersion) : "не определена");
    // With no messages, the checksums are reported as in order; otherwise the count is given, then
    // each message indented a further two blanks.
    if (report.messages.empty()) {
        w.field("Контрольные суммы:", "в норме");
    } else {
        w.field("Сообщения при открытии:", std::to_string(report.messages.size()));
        for (const std::string& message : report.messages) {
            w.line("  " + message);
        }
    }

    // The page "Служебная", group by group, with the window's own captions.
    for (const ComponentGroup& group : componentGroups()) {
        // Only groups of the service page are written; the others are skipped.
        if (group.page != Page::Service) {
            continue;
        }
        w.heading(group.title);
        for (const Component* component : componentsOf(group.name)) {
            w.view(component->caption, component->name);
        }
    }

    writeLoadBands(w, image);
    writeOverloads(w, image, point);
    writeFrames(w, image);

    w.heading("Настройки");
    w.field("Структура Parametr:",
            image.settings.checksumOk ? "контрольная сумма в норме" : "ошибка контрольной суммы");
    w.field("Реле V7 «Блокировка захвата»:",
            image.settings.relayV7Used() ? "используется" : "не используется");
    w.field("Реле V6 «Блокировка спадания каната»:",
            image.settings.relayV6Used() ? "используется" : "не используется");
    return w.take();
}

} // namespace valta9
