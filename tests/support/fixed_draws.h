#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "choices/random_source.h"

// Hands out the given draws in order; a draw beyond them is noted and
// gives 0, so a test can tell how many the command asked for.
struct FixedDraws : RandomSource {
  std::vector<std::int32_t> draws;
  std::size_t taken = 0;
  bool ranOut = false;

  explicit FixedDraws(std::vector<std::int32_t> values = {}) : draws(std::move(values)) {}

  std::int32_t Draw() override {
    if (taken == draws.size()) {
      ranOut = true;
      return 0;
    }
    return draws[taken++];
  }
};
