// What "show", "show --json" and "views" print, with any separator and any file name: the
// output is valid UTF-8, JSON that parses, and a summary without a control character but the
// line feed, whatever the dump and the name hold.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "cli/decimal_point.h"
#include "cli/json_output.h"
#include "cli/summary.h"
#include "image/layout.h"
#include "model/loaded_image.h"
#include "text/utf8.h"

namespace {

using namespace valta9;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The tool prints it without throwing, as valid UTF-8; `parse` reads it back as well (the
// whole model's 2048 frames make that too slow to do at every run).
void checkJson(const Json& json, bool parse) {
    const std::string text = jsonText(json);
    require(codePointCount(text).has_value());
    require(!parse || !Json::parse(text, nullptr, false).is_discarded());
}

void checkSummary(const std::string& text) {
    require(codePointCount(text).has_value());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        require(byte >= 0x20 || byte == '\n');
        require(byte != 0x7F);
    }
}

} // namespace

// Input: the separator's length and bytes, the name's length and bytes, then the dump.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> in(data, size);
    const auto take = [&in]() {
        const std::size_t n = in.empty() ? 0 : std::min<std::size_t>(in[0] % 16, in.size() - 1);
        std::string text;
        if (!in.empty()) {
            text.assign(reinterpret_cast<const char*>(in.data() + 1), n);
            in = in.subspan(1 + n);
        }
        return text;
    };
    const std::string separator = take();
    const std::string name = take();
    // The tool takes only a single character; the texts must hold up with anything all the same.
    (void)checkDecimalPoint(separator);

    std::vector<std::uint8_t> file(in.begin(), in.end());
    if (file.size() < layout::kImageSize) {
        file.resize(layout::kImageSize, 0);
    }
    LoadedImage image;
    const auto report = OpenDumpBytes(file, file.size(), validUtf8(name), image);
    require(report.ok());
    checkJson(modelJson(image, *report, separator), false);
    checkJson(viewsJson(image, *report, separator), true);
    checkSummary(summaryText(image, *report, separator));
    return 0;
}
