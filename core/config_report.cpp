#include "core/config_report.h"

namespace core {

ConfigReport EncodeConfigReport(const AdapterOptions& state) {
    std::uint8_t bits = 0;
    for (std::size_t bit = 0; bit < state.options.size(); ++bit) {
        if (state.options[bit]) {
            bits |= static_cast<std::uint8_t>(1u << bit);
        }
    }
    // Truncated toward zero; the byte is the low 8 bits.
    const auto channel = static_cast<std::uint8_t>(static_cast<long long>(state.firstButtonChannel) & 0xFF);
    return {0x00, bits, channel};
}

}  // namespace core
