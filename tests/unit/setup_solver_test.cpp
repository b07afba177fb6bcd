/*
 * Checks the setup solver against two separate yardsticks: a written-out table of swap bytes, and
 * a fake radio and adapter that the solved bits are run through. A channel order and a direction
 * pattern become raw input for the solver, which is asked once per reading of how the adapter
 * applies its option bits. An order the swaps can undo must give the exact expected byte, and
 * another order must come back by name. The later tests check that predicting the result tells the
 * readings apart, and that reading names survive a round trip.
 */
#include "core/setup_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "fake_radio.h"

namespace {

using core::AdapterReading;
using core::InvertSide;
using core::OptionBits;
using core::SetupTarget;
using core::SwapOrder;

// The orders the three swaps reach and the swap byte that brings each to AETR, per way of combining a
// single swap with the pair swap: 0x20 swaps 1-2, 0x40 swaps 3-4, 0x80 swaps the pairs.
struct ReachableOrder {
    // Position in the string is the channel: in TREA, T arrives on the first channel and A on the
    // fourth.
    const char* order;
    std::uint8_t singlesThenPair;
    std::uint8_t pairThenSingles;
};
// The single swaps act inside a half and the pair swap exchanges the halves, so A and E stay in
// one half and only 8 of the 24 orders are reachable. TREA with singles first: 0x40 gives TRAE,
// then 0x80 gives AETR, together 0xC0. With the pair first: 0x80 gives EATR, then 0x20 gives AETR,
// together 0xA0.
constexpr ReachableOrder kReachable[] = {
    {"AETR", 0x00, 0x00}, {"EATR", 0x20, 0x20}, {"AERT", 0x40, 0x40}, {"EART", 0x60, 0x60},
    {"TRAE", 0x80, 0x80}, {"RTAE", 0xA0, 0xC0}, {"TREA", 0xC0, 0xA0}, {"RTEA", 0xE0, 0xE0},
};

// Option i becomes bit i, which puts the bits in the same layout as the table's swap bytes.
std::uint8_t Byte(const OptionBits& bits) {
    std::uint8_t byte = 0;
    for (std::size_t i = 0; i < bits.size(); ++i) byte |= static_cast<std::uint8_t>(bits[i] << i);
    return byte;
}

// The inversions on top of the swaps: each function whose radio direction differs from the target's has
// its bit set, on the axis it ends on or on the channel it comes from, as the reading has it.
std::uint8_t ExpectedByte(const ReachableOrder& row, const std::string& order, int pattern, SetupTarget target,
                          AdapterReading reading) {
    std::uint8_t byte = reading.swaps == SwapOrder::SinglesThenPair ? row.singlesThenPair : row.pairThenSingles;
    for (std::size_t f = 0; f < 4; ++f) {
        const int direction = (pattern >> f & 1) ? -1 : +1;
        if (direction == core::TargetDirection(target, core::kStickFunctions[f])) continue;
        // In TREA, function 3 (R) comes from channel index 1, so its inversion is bit 3 by output
        // axis but bit 1 by source channel.
        const std::size_t bit = reading.inversion == InvertSide::OutputAxis ? f : order.find("AETR"[f]);
        byte |= static_cast<std::uint8_t>(1u << bit);
    }
    return byte;
}

// Gives each function, in AETR order, its zero-based source channel and its direction. Bit f of
// the pattern reverses function f, so 0b1000 reverses only R.
core::SeenFunctions Raw(const std::string& order, int pattern) {
    core::SeenFunctions raw{};
    for (std::size_t f = 0; f < 4; ++f) raw[f] = {order.find("AETR"[f]), (pattern >> f & 1) ? -1 : +1};
    return raw;
}

TEST(SetupSolver, EveryOrderEveryDirectionPatternEveryReading) {
    std::string order = "AERT";
    // next_permutation stops after the last order in sorting sequence, so all 24 are visited only
    // when it starts from the sorted one.
    std::sort(order.begin(), order.end());
    int orders = 0, reachable = 0;
    do {
        ++orders;
        const auto row = std::find_if(std::begin(kReachable), std::end(kReachable),
                                      [&](const ReachableOrder& r) { return order == r.order; });
        reachable += row != std::end(kReachable);
        for (int pattern = 0; pattern < 16; ++pattern) {
            for (const AdapterReading reading : core::kAdapterReadings) {
                for (const SetupTarget target : {SetupTarget::Rc, SetupTarget::Joystick}) {
                    const auto solved = core::SolveOptions(Raw(order, pattern), target, reading);
                    const std::string what = order + " pattern " + std::to_string(pattern) + " " +
                                             std::string(core::ReadingName(reading)) + " target " +
                                             std::to_string(static_cast<int>(target));
                    if (row == std::end(kReachable)) {
                        EXPECT_EQ(solved,
                                  (std::variant<OptionBits, core::UnreachableOrder>(core::UnreachableOrder{order})))
                            << what;
                        continue;
                    }
                    // std::get would throw on the other alternative, so a failure has to end the
                    // test here.
                    ASSERT_TRUE(std::holds_alternative<OptionBits>(solved)) << what;
                    const OptionBits bits = std::get<OptionBits>(solved);
                    EXPECT_EQ(Byte(bits), ExpectedByte(*row, order, pattern, target, reading)) << what;

                    // The same bits on a radio and adapter of the test's own give the target.
                    FakeRadio radio{order, {}, {}};
                    for (std::size_t f = 0; f < 4; ++f) radio.direction[f] = (pattern >> f & 1) ? -1 : +1;
                    const auto rest = FakeAdapterAxes(radio.Channels(), bits, reading, core::kFirstButtonChannelStart);
                    for (std::size_t f = 0; f < 4; ++f) {
                        radio.stick = {};
                        radio.stick[f] = 1;
                        const auto moved = FakeAdapterAxes(radio.Channels(), bits, reading, core::kFirstButtonChannelStart);
                        const int expected = core::TargetDirection(target, core::kStickFunctions[f]);
                        // The product is positive only when axis f moves in the target's
                        // direction; the distance doesn't matter.
                        EXPECT_GT((moved[f] - rest[f]) * expected, 0) << what << " function " << f;
                        // Index 4 lies beyond the four stick functions, and that axis must stay
                        // still as well.
                        for (std::size_t other = 0; other < 5; ++other) {
                            if (other != f) {
                                EXPECT_EQ(moved[other], rest[other]) << what << " function " << f;
                            }
                        }
                    }
                }
            }
        }
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(orders, 24);
    EXPECT_EQ(reachable, 8);
}

// Each of these orders has A and E in different halves, which no combination of the swaps can
// bring together.
TEST(SetupSolver, NamesTheOrderItCannotReach) {
    for (const char* order : {"TAER", "RETA", "ATER"}) {
        const auto solved = core::SolveOptions(Raw(order, 0), SetupTarget::Rc, core::kAdapterReadings[0]);
        ASSERT_TRUE(std::holds_alternative<core::UnreachableOrder>(solved)) << order;
        EXPECT_EQ(std::get<core::UnreachableOrder>(solved).order, order);
    }
}

TEST(SetupSolver, PredictionOfTheCheckTellsTheReadingsApart) {
    // TREA with yaw reversed: the readings send different bytes, and each one's check shows which it is.
    const core::SeenFunctions raw = Raw("TREA", 0b1000);
    std::map<std::uint8_t, int> bytes;
    for (const AdapterReading solvedUnder : core::kAdapterReadings) {
        const OptionBits bits = std::get<OptionBits>(core::SolveOptions(raw, SetupTarget::Rc, solvedUnder));
        ++bytes[Byte(bits)];
        for (const AdapterReading actual : core::kAdapterReadings) {
            // The prediction must equal the target under the reading the bits were solved for, and
            // under none of the other three.
            EXPECT_EQ(core::PredictSeen(raw, bits, actual) == core::TargetSeen(SetupTarget::Rc), actual == solvedUnder)
                << core::ReadingName(solvedUnder) << " read as " << core::ReadingName(actual);
        }
    }
    // Four readings must give four distinct bytes; a shared byte would leave two readings
    // indistinguishable.
    EXPECT_EQ(bytes.size(), 4u);
}

// Parsing must invert naming for each reading, and an unknown name must give no reading.
TEST(AdapterReading, NamesRoundTrip) {
    for (const AdapterReading reading : core::kAdapterReadings) {
        EXPECT_EQ(core::ParseReadingName(core::ReadingName(reading)), reading);
    }
    EXPECT_EQ(core::ParseReadingName("pair-last"), std::nullopt);
}

}  // namespace
