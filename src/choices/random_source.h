#pragma once

#include <cstdint>
#include <random>

// One source of pseudo-random draws for the shuffle. Each draw is uniform
// in 0 .. RandomSource::Max (2^31 - 1). Tests put fixed draws behind it.
class RandomSource {
 public:
  static constexpr std::int32_t Max = 0x7FFFFFFF;

  virtual ~RandomSource() = default;
  virtual std::int32_t Draw() = 0;
};

// The program's generator: a Mersenne Twister whose 32-bit outputs are cut
// to their upper 31 bits, so the draws stay uniform below 2^31. The same
// seed always gives the same draws.
//
// The main window owns one and seeds it once, in FormCreate, with
// SeedFromClock(); nothing else seeds it.
class ProgramRandom : public RandomSource {
 public:
  ProgramRandom() = default;

  void Seed(std::uint32_t seed);
  // Seeds with ClockSeed().
  void SeedFromClock();
  std::int32_t Draw() override;

  // The current calendar time in whole seconds, as time() gives it, cut to
  // 32 bits. Two starts within the same second get the same seed.
  static std::uint32_t ClockSeed();

 private:
  std::mt19937 engine_;
};
