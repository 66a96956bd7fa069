/*
 * Checks ProgramRandom: equal seeds give equal sequences and different seeds differ. Draws stay
 * within 0 to RandomSource::Max and reach both its low and its high part. Seeding from the clock
 * matches seeding with std::time in seconds.
 */
#include "choices/random_source.h"

#include <QtTest>
#include <ctime>
#include <vector>

namespace {

// Draws are taken in order, so comparing the vectors compares the sequences element by element.
std::vector<std::int32_t> Draws(ProgramRandom& random, int count) {
  std::vector<std::int32_t> draws;
  for (int i = 0; i < count; ++i) draws.push_back(random.Draw());
  return draws;
}

}  // namespace

class RandomSourceTest : public QObject {
  Q_OBJECT
 private slots:
  void sameSeedSameDraws() {
    ProgramRandom first;
    ProgramRandom second;
    first.Seed(1700000000u);
    second.Seed(1700000000u);
    QCOMPARE(Draws(first, 100), Draws(second, 100));
    second.Seed(1700000001u);
    // Reseeding restarts first from its seed, while second now runs from a seed one higher.
    first.Seed(1700000000u);
    QVERIFY(Draws(first, 100) != Draws(second, 100));
  }

  // Draws cover the whole range below 2^31, both halves of it, and never
  // leave it.
  void drawsSpanZeroTo2To31() {
    ProgramRandom random;
    random.Seed(7u);
    bool low = false;
    bool high = false;
    for (std::int32_t draw : Draws(random, 10000)) {
      QVERIFY(draw >= 0);
      QVERIFY(draw <= RandomSource::Max);
      low = low || draw < (1 << 30);
      // The high mark asks for a draw in the top quarter, at or above 2^30 + 2^29.
      high = high || draw >= (1 << 30) + (1 << 29);
    }
    QVERIFY(low);
    QVERIFY(high);
  }

  // Seeding from the clock is seeding with the calendar time in seconds.
  void clockSeedIsCalendarSeconds() {
    for (int attempt = 0; attempt < 5; ++attempt) {
      const std::time_t before = std::time(nullptr);
      ProgramRandom fromClock;
      fromClock.SeedFromClock();
      // When the second changes around seeding, the seed could be either value, so the attempt is
      // repeated, up to five times.
      if (std::time(nullptr) != before) continue;  // a second passed: try again
      ProgramRandom fromSeconds;
      fromSeconds.Seed(static_cast<std::uint32_t>(before));
      QCOMPARE(Draws(fromClock, 20), Draws(fromSeconds, 20));
      return;
    }
    QFAIL("the clock never held still for a second");
  }
};

QTEST_GUILESS_MAIN(RandomSourceTest)
#include "random_source_test.moc"
