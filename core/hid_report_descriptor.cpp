/*
 * Parses a HID report descriptor into reports with fields at known bit positions, or into an error
 * with its byte offset. The parser walks the items in order: global items change lasting state,
 * local items gather usages for the next main item, and Input, Output and Feature items turn both
 * into a field. The first error ends the parse and no partial layout is returned. The lookup
 * functions at the end serve the finished layout.
 */
#include "core/hid_report_descriptor.h"

#include <algorithm>

namespace core {

namespace {

// The limits of the Linux HID core: larger values are faults of the descriptor, not real devices.
constexpr std::uint32_t kMaxReportBytes = 16384;
// Together with the count limit this keeps size times count at 3145728 or less, so the product in
// AddField fits in 32 bits.
constexpr std::uint32_t kMaxReportSize = 256;
constexpr std::uint32_t kMaxReportCount = 12288;
constexpr std::size_t kMaxUsages = 12288;
constexpr std::size_t kMaxPushDepth = 32;

enum class ItemType { Main = 0, Global = 1, Local = 2, Reserved = 3 };

// State that lasts from one main item to the next, and that Push and Pop save and restore as a
// whole, report ID included.
struct Globals {
    std::uint16_t usagePage = 0;
    std::int32_t logicalMinimum = 0;
    // Kept as raw bits with their size, because whether they are signed depends on the logical
    // minimum in force at the main item, which may be set after the maximum.
    std::uint32_t logicalMaximumBits = 0;
    std::size_t logicalMaximumSize = 0;
    std::uint32_t reportSize = 0;
    std::uint32_t reportCount = 0;
    std::uint8_t reportId = 0;
};

// A usage as written: 4 bytes name their own page, 1 or 2 take the page current at the main item.
struct LocalUsage {
    // The page is not resolved on reading, since a Usage Page item may still follow before the
    // main item.
    std::uint32_t value;
    bool extended;

    std::uint32_t On(std::uint16_t page) const {
        return extended ? value : (static_cast<std::uint32_t>(page) << 16) | (value & 0xFFFF);
    }
};

// State for one main item only; the range counts only when both of its ends were given.
struct Locals {
    std::vector<LocalUsage> usages;
    std::optional<LocalUsage> usageMinimum;
    std::optional<LocalUsage> usageMaximum;
};

std::uint32_t Unsigned(std::span<const std::uint8_t> data) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        value |= static_cast<std::uint32_t>(data[i]) << (8 * i);
    }
    return value;
}

// The byte 0x81 becomes (0x81 ^ 0x80) - 0x80 = -127. Four bytes need no extension, and no data at
// all means zero; both would make a bad shift or a needless one.
std::int32_t SignExtend(std::uint32_t value, std::size_t bytes) {
    if (bytes == 0 || bytes == 4) return static_cast<std::int32_t>(value);
    const std::uint32_t sign = 1u << (8 * bytes - 1);
    return static_cast<std::int32_t>((value ^ sign) - sign);
}

// Good for one run: the state is not reset at the start, and a successful run moves the layout
// out.
class Parser {
public:
    ParsedDescriptor Run(std::span<const std::uint8_t> descriptor) {
        std::size_t at = 0;
        while (at < descriptor.size()) {
            const std::uint8_t prefix = descriptor[at];
            if (prefix == 0xFE) {  // long item: no long item is defined, so it is skipped whole
                // The header is three bytes, and its second byte gives the data length. The header
                // must be known to fit before that length is read.
                if (at + 3 > descriptor.size()) return Refuse("long item cut short", at);
                const std::size_t next = at + 3 + descriptor[at + 1];
                if (next > descriptor.size()) return Refuse("long item cut short", at);
                at = next;
                continue;
            }
            // Size code 3 stands for four bytes. The prefix 0x26, for example, splits into two
            // data bytes, type Global and tag 2, the logical maximum.
            const std::size_t size = (prefix & 3) == 3 ? 4 : prefix & 3;
            if (at + 1 + size > descriptor.size()) return Refuse("item cut short", at);
            const auto data = descriptor.subspan(at + 1, size);
            const auto type = static_cast<ItemType>((prefix >> 2) & 3);
            const int tag = prefix >> 4;
            const char* error = nullptr;
            switch (type) {
                case ItemType::Main: error = Main(tag, data); break;
                case ItemType::Global: error = Global(tag, data); break;
                case ItemType::Local: error = Local(tag, data); break;
                case ItemType::Reserved: error = "reserved item type"; break;
            }
            if (error) return Refuse(error, at);
            at += 1 + size;
        }
        // An End Collection too many is caught in Main, so only collections left open can remain
        // here.
        if (collectionDepth_ != 0) return Refuse("collection not closed", descriptor.size());
        return {.layout = std::move(layout_), .error = {}};
    }

private:
    static ParsedDescriptor Refuse(const char* what, std::size_t offset) {
        return {.layout = std::nullopt, .error = std::string(what) + " at byte " + std::to_string(offset)};
    }

    const char* Main(int tag, std::span<const std::uint8_t> data) {
        const char* error = nullptr;
        switch (tag) {
            case 0x8: error = AddField(ReportKind::Input, data); break;
            case 0x9: error = AddField(ReportKind::Output, data); break;
            case 0xB: error = AddField(ReportKind::Feature, data); break;
            case 0xA: ++collectionDepth_; break;
            case 0xC:
                if (collectionDepth_ == 0) return "End Collection without a collection";
                --collectionDepth_;
                break;
            default: break;  // reserved tags carry nothing; the Linux HID core passes over them too
        }
        // Cleared after collection and reserved tags too, so that a usage given to a collection
        // does not slip into the first field inside it.
        locals_ = {};
        return error;
    }

    const char* Global(int tag, std::span<const std::uint8_t> data) {
        switch (tag) {
            case 0x0: globals_.usagePage = static_cast<std::uint16_t>(Unsigned(data)); break;
            case 0x1: globals_.logicalMinimum = SignExtend(Unsigned(data), data.size()); break;
            case 0x2:
                globals_.logicalMaximumBits = Unsigned(data);
                globals_.logicalMaximumSize = data.size();
                break;
            case 0x7:
                globals_.reportSize = Unsigned(data);
                if (globals_.reportSize > kMaxReportSize) return "Report Size too large";
                break;
            case 0x8: {
                const std::uint32_t id = Unsigned(data);
                if (id == 0 || id > 0xFF) return "Report ID outside 1..255";
                // Reports are either all numbered or all unnumbered, because the ID byte shifts
                // where the data starts. AddField checks the opposite order.
                if (unnumberedUsed_) return "Report ID after unnumbered reports";
                globals_.reportId = static_cast<std::uint8_t>(id);
                break;
            }
            case 0x9:
                globals_.reportCount = Unsigned(data);
                if (globals_.reportCount > kMaxReportCount) return "Report Count too large";
                break;
            case 0xA:
                if (stack_.size() == kMaxPushDepth) return "Push nested too deep";
                // Saves a copy and leaves the current state as it is, so items after a Push build
                // on the values before it.
                stack_.push_back(globals_);
                break;
            case 0xB:
                if (stack_.empty()) return "Pop without Push";
                globals_ = stack_.back();
                stack_.pop_back();
                break;
            default: break;  // physical range, unit and exponent do not shape a report
        }
        return nullptr;
    }

    const char* Local(int tag, std::span<const std::uint8_t> data) {
        // Only the four-byte form carries its own page in the upper half.
        const LocalUsage value{Unsigned(data), data.size() == 4};
        switch (tag) {
            case 0x0:
                if (locals_.usages.size() == kMaxUsages) return "too many usages";
                locals_.usages.push_back(value);
                break;
            case 0x1: locals_.usageMinimum = value; break;
            case 0x2: locals_.usageMaximum = value; break;
            default: break;  // designators, strings and delimiters do not shape a report
        }
        return nullptr;
    }

    // The usages of a main item: the ones named, then the range, each on the page current now.
    const char* TakeUsages(std::vector<std::uint32_t>& usages) {
        const std::uint16_t page = globals_.usagePage;
        for (const auto& usage : locals_.usages) usages.push_back(usage.On(page));
        if (locals_.usageMinimum && locals_.usageMaximum) {
            const std::uint32_t first = locals_.usageMinimum->On(page);
            const std::uint32_t last = locals_.usageMaximum->On(page);
            if (last < first) return "Usage Maximum below Usage Minimum";
            // The range holds last - first + 1 usages, so equality is already one too many. The
            // subtraction on the right cannot wrap, because Local stops the named usages at the
            // same limit.
            if (last - first >= kMaxUsages - usages.size()) return "too many usages";
            // The end is tested inside the loop because last may be the largest 32-bit value,
            // where a usage <= last condition would never turn false.
            for (std::uint32_t usage = first;; ++usage) {
                usages.push_back(usage);
                if (usage == last) break;
            }
        }
        return nullptr;
    }

    // A negative minimum makes the maximum signed too; otherwise it is read as unsigned.
    std::int32_t LogicalMaximum() const {
        // With minimum 0 a one-byte maximum of 0xFF means 255; with a negative minimum the same
        // byte means -1.
        if (globals_.logicalMinimum >= 0) return static_cast<std::int32_t>(globals_.logicalMaximumBits);
        return SignExtend(globals_.logicalMaximumBits, globals_.logicalMaximumSize);
    }

    const char* AddField(ReportKind kind, std::span<const std::uint8_t> data) {
        if (globals_.reportId == 0) {
            // A Pop can bring back report ID 0 after numbered fields were added, so the check in
            // Global is not enough by itself.
            if (numberedUsed_) return "unnumbered report after numbered ones";
            unnumberedUsed_ = true;
        } else {
            numberedUsed_ = true;
        }
        // The pointer leads into the reports vector and holds only until another report is added;
        // nothing below adds one.
        Report* report = FindOrAdd(kind, globals_.reportId);
        const std::uint32_t bits = globals_.reportSize * globals_.reportCount;
        // Checked before the length grows, which keeps bitLength within the limit and this sum
        // free of overflow.
        if (report->bitLength + bits > kMaxReportBytes * 8) return "report too large";

        const std::uint32_t flags = Unsigned(data);
        ReportField field{.usagePage = globals_.usagePage,
                          .usages = {},
                          .logicalMinimum = globals_.logicalMinimum,
                          .logicalMaximum = LogicalMaximum(),
                          .bitOffset = report->bitLength,
                          .bitSize = globals_.reportSize,
                          .count = globals_.reportCount,
                          .constant = (flags & 0x01) != 0,
                          .variable = (flags & 0x02) != 0};
        // Usages are taken before the report grows, so the field and its bits are added together
        // or not at all.
        if (const char* error = TakeUsages(field.usages)) return error;
        // Constant fields take up room as well, so the offsets of the fields after them stay
        // right.
        report->bitLength += bits;
        report->fields.push_back(std::move(field));
        return nullptr;
    }

    // Input, Output and Feature reports may share an ID, so both kind and ID must match. Fields of
    // one report may be spread over the descriptor and continue where the last one ended.
    Report* FindOrAdd(ReportKind kind, std::uint8_t id) {
        for (auto& report : layout_.reports) {
            if (report.kind == kind && report.id == id) return &report;
        }
        layout_.reports.push_back({.kind = kind, .id = id, .bitLength = 0, .fields = {}});
        return &layout_.reports.back();
    }

    ReportLayout layout_;
    Globals globals_;
    Locals locals_;
    std::vector<Globals> stack_;
    int collectionDepth_ = 0;
    bool unnumberedUsed_ = false;
    bool numberedUsed_ = false;
};

}  // namespace

std::uint32_t ReportField::UsageOf(std::uint32_t element) const {
    // Zero stands for no usage, which ReadChannels passes over as padding.
    if (usages.empty()) return 0;
    // The last usage repeats when there are more elements than usages: with three usages, the
    // fourth and fifth elements both take the third.
    return usages[std::min<std::size_t>(element, usages.size() - 1)];
}

const Report* ReportLayout::Find(ReportKind kind, std::uint8_t id) const {
    for (const auto& report : reports) {
        if (report.kind == kind && report.id == id) return &report;
    }
    return nullptr;
}

// Gives the longest report of the kind in bytes, with one byte for the ID counted even when
// reports are unnumbered, or 0 when the kind has no report.
std::uint16_t ReportLayout::ReportLength(ReportKind kind) const {
    std::uint32_t longest = 0;
    bool any = false;
    for (const auto& report : reports) {
        if (report.kind != kind) continue;
        any = true;
        // Rounded up to whole bytes: 12 bits take 2 bytes, which makes a length of 3 with the ID
        // byte.
        longest = std::max(longest, (report.bitLength + 7) / 8);
    }
    return any ? static_cast<std::uint16_t>(longest + 1) : 0;
}

ParsedDescriptor ParseReportDescriptor(std::span<const std::uint8_t> descriptor) {
    return Parser().Run(descriptor);
}

}  // namespace core
