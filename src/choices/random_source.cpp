#include "choices/random_source.h"

#include <ctime>

void ProgramRandom::Seed(std::uint32_t seed) { engine_.seed(seed); }

void ProgramRandom::SeedFromClock() { Seed(ClockSeed()); }

std::int32_t ProgramRandom::Draw() {
  // mt19937 yields every 32-bit value alike; dropping the lowest bit keeps
  // that for the 31 bits that remain.
  return static_cast<std::int32_t>(engine_() >> 1);
}

std::uint32_t ProgramRandom::ClockSeed() { return static_cast<std::uint32_t>(std::time(nullptr)); }
