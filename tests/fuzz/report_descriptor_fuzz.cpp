// Feeds arbitrary bytes to the report-descriptor parser, as a device could, and checks what the Linux command
// relies on in a layout it accepts: reports within a device's limits, fields inside their reports, and
// input reads taken only when whole, and their decoding staying inside their buffers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "core/channel_state.h"
#include "core/channel_view.h"
#include "core/hid_report_descriptor.h"
#include "core/input_report_check.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

#define EXPECT(condition)          \
    do {                           \
        if (!(condition)) {        \
            Fail(#condition);      \
        }                          \
    } while (false)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const auto parsed = core::ParseReportDescriptor(std::span(bytes, size));
    EXPECT(parsed.layout.has_value() == parsed.error.empty());
    if (!parsed.layout) return 0;
    const core::ReportLayout& layout = *parsed.layout;

    for (const auto& report : layout.reports) {
        EXPECT(report.bitLength <= 16384u * 8);
        EXPECT((report.id != 0) == layout.Numbered());
        std::uint32_t end = 0;
        for (const auto& field : report.fields) {
            EXPECT(field.bitOffset == end);
            end += field.bitSize * field.count;
        }
        EXPECT(end == report.bitLength);
        EXPECT(layout.ReportLength(report.kind) >= (report.bitLength + 7) / 8 + 1);
    }

    // The descriptor's own bytes, replayed as reads of every length up to the read buffer's, each decoded
    // when it is one whole report.
    const std::size_t readSize = core::InputReadSize(layout);
    for (std::size_t length = 0; length <= std::min(size, readSize); ++length) {
        const std::span read(bytes, length);
        if (!core::IsWholeInputReport(layout, read)) continue;
        const core::ChannelState state = core::ReadChannels(layout, read);
        const std::string line = core::ChannelLine(state);
        for (const auto& screenLine : core::ChannelScreen(state)) EXPECT(!screenLine.empty());
        EXPECT(state.axes.empty() || !line.empty());
    }
    return 0;
}
