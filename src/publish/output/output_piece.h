#pragma once

#include <cstddef>

// How many bytes a streaming writer gathers before it hands them on: enough
// that a write call costs nothing beside the text, small beside a set.
inline constexpr std::size_t kOutputPiece = std::size_t{256} << 10;
