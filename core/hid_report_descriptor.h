#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace core {

enum class ReportKind { Input, Output, Feature };

// One Input, Output or Feature item: `count` elements of `bitSize` bits each, side by side.
struct ReportField {
    std::uint16_t usagePage = 0;
    // The usages named for the elements, in order; the last one repeats for the elements beyond.
    // Extended (32-bit) usages carry their own page in the high half.
    std::vector<std::uint32_t> usages;
    std::int32_t logicalMinimum = 0;
    std::int32_t logicalMaximum = 0;
    std::uint32_t bitOffset = 0;  // from the first data byte, after the report ID
    std::uint32_t bitSize = 0;
    std::uint32_t count = 0;
    bool constant = false;
    bool variable = false;

    // The element's usage page in the high half and usage in the low half; 0 when none was named.
    std::uint32_t UsageOf(std::uint32_t element) const;
};

struct Report {
    ReportKind kind = ReportKind::Input;
    std::uint8_t id = 0;  // 0: the device does not number its reports
    std::uint32_t bitLength = 0;
    std::vector<ReportField> fields;

    // Bytes that travel on the wire for this report: the data, and the ID byte when reports are numbered.
    std::size_t WireLength() const { return (bitLength + 7) / 8 + (id != 0 ? 1 : 0); }
};

struct ReportLayout {
    std::vector<Report> reports;

    bool Numbered() const { return !reports.empty() && reports.front().id != 0; }
    const Report* Find(ReportKind kind, std::uint8_t id) const;
    // As the HID parser of Windows gives it: the longest report of the kind in bytes, counting the report-ID
    // byte that leads every report buffer whether or not reports are numbered; 0 when there is none.
    std::uint16_t ReportLength(ReportKind kind) const;
};

struct ParsedDescriptor {
    std::optional<ReportLayout> layout;
    std::string error;  // why the descriptor was refused, with the byte offset
};

// Reads a report descriptor: the short items that shape reports, Push/Pop and collections. Refuses one that
// is cut short, unbalanced, or asks for reports larger than a HID device can send.
ParsedDescriptor ParseReportDescriptor(std::span<const std::uint8_t> descriptor);

}  // namespace core
