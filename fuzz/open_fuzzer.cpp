/*
 * Feeds arbitrary bytes to OpenDumpBytes and checks what opening promises. Opening succeeds
 * exactly when the input is at least kImageSize bytes long. A loaded image has kFrames frames,
 * each numbered by its position. Every text and frame selection built from the image keeps its own
 * rules under both decimal separators. Any broken check aborts, so the fuzzer counts it as a
 * finding.
 */
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "image/layout.h"
#include "model/loaded_image.h"
#include "presentation/frame_selection.h"
#include "presentation/frame_texts.h"
#include "presentation/main_view.h"
#include "presentation/overload_texts.h"

namespace {

using namespace valta9;

// A broken promise of the open path is a finding like a crash, so it aborts.
void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void checkSelection(const FrameRing& ring, const FrameCriteria& criteria) {
    const std::vector<int> numbers = SelectFrames(ring, criteria);
    require(numbers.size() <= ring.size());
    // Starting at -1 lets the first selected number be 0; requiring each number to be larger than
    // the last rules out duplicates and disorder.
    int previous = -1;
    for (const int n : numbers) {
        require(n > previous && n < static_cast<int>(ring.size()));
        previous = n;
    }
}

void buildAllTexts(const LoadedImage& image, std::span<const std::uint8_t> file) {
    for (const char* point : {".", ","}) {
        const MainView view = buildMainView(image, point);
        // The main view has 121 settings lines whatever the dump holds.
        require(view.settings.size() == 121);
        for (const FrameRecord& frame : image.frames) {
            const auto column = frameColumn(frame, point);
            // The first column of a frame is its number, written the same way under either
            // separator.
            require(column[0] == std::to_string(frame.number));
        }
        for (const OverloadRecord& record : image.overloads) {
            (void)overloadColumn(record, point);
        }
    }
    for (const FrameRecord& frame : image.frames) {
        (void)frameSignals(frame, image.settings.relayV7Used(), image.settings.relayV6Used());
    }

    // The threshold and both filters come from the last three bytes, which in a plain image
    // are unused, so the fuzzer can steer them without changing what is decoded.
    const std::uint8_t flags = file.back();
    // Big-endian: if the third-to-last byte is 0x01 and the second-to-last is 0x02, the threshold
    // is 0x0102, that is 258.
    const auto threshold =
        static_cast<std::int16_t>(file[file.size() - 2] | (file[file.size() - 3] << 8));
    checkSelection(image.frames, FrameCriteria{});
    // With default criteria, every frame of the ring is selected.
    require(SelectFrames(image.frames, FrameCriteria{}).size() == layout::kFrames);
    checkSelection(image.frames, {threshold, (flags & 1) != 0, (flags & 2) != 0});
    checkSelection(image.frames, {flags, true, true});
    // Extreme thresholds with different filter choices must still give a selection that is ordered
    // and in range.
    checkSelection(image.frames, {INT_MIN, false, true});
    checkSelection(image.frames, {INT_MAX, true, false});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    LoadedImage image;
    const auto report = OpenDumpBytes(file, size, "fuzz.drn", image);
    // Any input at least one image long must open; a shorter one must be refused.
    require(report.ok() == (size >= layout::kImageSize));
    require(report.ok() == image.loaded);
    if (!report.ok()) {
        return 0;
    }
    require(image.frames.size() == layout::kFrames);
    for (std::size_t i = 0; i < image.frames.size(); ++i) {
        require(image.frames[i].number == static_cast<int>(i));
    }
    buildAllTexts(image, file);
    return 0;
}
