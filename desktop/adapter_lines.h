#pragma once

#include <QString>

#include <cstddef>

#include "linux/adapter_discovery.h"

// Status lines about what the node gives: a device with the adapter's identifiers that is refused, and
// reads that were no report of the adapter's layout.
QString RefusalLine(const tarvik::Refusal& refusal);
QString DroppedLine(const tarvik::Adapter& adapter, std::size_t dropped);
