/*
 * Drives HintSchedule through scripted pointer steps and compares what the user would see with the
 * expected text. Run handles each step at its time, after first firing every change that falls due
 * at or before that time. It then fires the rest up to 20000 ms and writes each action as "time
 * show X" or "time hide". The rows cover the pause before a hint, the 2.5 s a hint stays, the 50
 * ms handover between controls, lost or late leave events, and clicks.
 */
#include "platform/hint_schedule.h"

#include <QtTest>

namespace {

// A step of the pointer at a time: "on A", "off A", "click".
struct Step {
  // Time in milliseconds on one clock shared by all steps.
  qint64 at;
  const char* what;
};

// The schedule tells controls apart only by address: ControlNamed maps 'A' to &kA and any other
// letter to &kB.
const char kA = 'A';
const char kB = 'B';

HintSchedule::Control ControlNamed(char name) { return name == 'A' ? &kA : &kB; }

// Runs the steps in order, letting every change fall due at its time, and
// tells what the user sees: "500 show A; 3000 hide".
QString Run(const QList<Step>& steps, qint64 until) {
  HintSchedule schedule;
  QStringList seen;
  // The last control the pointer went on, 0 before the first "on". A Show that falls due later is
  // written with this name.
  char pointed = 0;
  auto note = [&](HintSchedule::Action action, qint64 at) {
    if (action == HintSchedule::Action::Show)
      seen << QStringLiteral("%1 show %2").arg(at).arg(pointed);
    if (action == HintSchedule::Action::Hide) seen << QStringLiteral("%1 hide").arg(at);
  };
  auto runUntil = [&](qint64 time) {
    // NextDue is read anew after each Due, because firing one change can bring the next. For
    // example, "on A" at 0 shows at 500 and then hides at 3000.
    while (schedule.NextDue() && *schedule.NextDue() <= time) {
      const qint64 due = *schedule.NextDue();
      note(schedule.Due(due), due);
    }
  };
  for (const Step& step : steps) {
    // Uses <=, so a change due exactly at a step's time fires before that step is handled.
    runUntil(step.at);
    const QByteArray what(step.what);
    if (what.startsWith("on ")) {
      const char name = what.at(3);
      // PointerOn can answer at once. For example, entering B while A's hint shows with no leave
      // in between gives an immediate Hide, as in "600 hide".
      const HintSchedule::Action action = schedule.PointerOn(ControlNamed(name), step.at);
      note(action, step.at);
      pointed = name;
    } else if (what.startsWith("off ")) {
      note(schedule.PointerOff(ControlNamed(what.at(4)), step.at), step.at);
    } else {
      // Any step that is neither "on" nor "off" counts as a click.
      note(schedule.Dismiss(), step.at);
    }
  }
  runUntil(until);
  return seen.join(QStringLiteral("; "));
}

}  // namespace

// Registers the step list so it can be a QTest data column.
Q_DECLARE_METATYPE(QList<Step>)

class HintScheduleTest : public QObject {
  Q_OBJECT
 private slots:
  void hintsFollowThePointer_data() {
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QString>("seen");
    // clang-format off
    QTest::newRow("rests: shows after the pause, hides after 2.5 s")
        << QList<Step>{{0, "on A"}} << "500 show A; 3000 hide";
    QTest::newRow("each move waits anew")
        << QList<Step>{{0, "on A"}, {300, "on A"}, {600, "on A"}} << "1100 show A; 3600 hide";
    QTest::newRow("leaves before the pause: nothing")
        << QList<Step>{{0, "on A"}, {400, "off A"}} << "";
    QTest::newRow("leaves over the window's edge and comes back: shows again")
        << QList<Step>{{0, "on A"}, {1000, "off A"}, {2000, "on A"}}
        << "500 show A; 1000 hide; 2500 show A; 5000 hide";
    QTest::newRow("leaves after the hint went, comes straight back: the whole pause")
        << QList<Step>{{0, "on A"}, {3500, "on A"}, {4000, "off A"}, {4100, "on A"}}
        << "500 show A; 3000 hide; 4600 show A; 7100 hide";
    QTest::newRow("once a visit: moving on it after the hint went brings none")
        << QList<Step>{{0, "on A"}, {3200, "on A"}, {3900, "on A"}} << "500 show A; 3000 hide";
    QTest::newRow("moves on from a showing hint: 50 ms")
        << QList<Step>{{0, "on A"}, {800, "off A"}, {850, "on B"}}
        << "500 show A; 800 hide; 900 show B; 3400 hide";
    QTest::newRow("moves on across a gap without coming to rest: 50 ms")
        << QList<Step>{{0, "on A"}, {800, "off A"}, {1300, "on B"}}
        << "500 show A; 800 hide; 1350 show B; 3850 hide";
    QTest::newRow("rested on the way: the whole pause")
        << QList<Step>{{0, "on A"}, {800, "off A"}, {1400, "on B"}}
        << "500 show A; 800 hide; 1900 show B; 4400 hide";
    QTest::newRow("a lost leave: the next control ends the visit")
        << QList<Step>{{0, "on A"}, {600, "on B"}} << "500 show A; 600 hide; 650 show B; 3150 hide";
    // B was entered at 100 and shows at 600; the leave of A at 150 does not restart it.
    QTest::newRow("a late leave of the last control changes nothing")
        << QList<Step>{{0, "on A"}, {100, "on B"}, {150, "off A"}} << "600 show B; 3100 hide";
    QTest::newRow("a click hides the hint until the pointer comes again")
        << QList<Step>{{0, "on A"}, {700, "click"}, {800, "on A"}, {900, "off A"}, {1000, "on A"}}
        << "500 show A; 700 hide; 1500 show A; 4000 hide";
    QTest::newRow("a click before the pause: no hint this visit")
        << QList<Step>{{0, "on A"}, {200, "click"}, {300, "on A"}} << "";
    // clang-format on
  }
  void hintsFollowThePointer() {
    QFETCH(QList<Step>, steps);
    QFETCH(QString, seen);
    // 20000 ms lies beyond every time in the rows, so all pending changes fire before the
    // comparison.
    QCOMPARE(Run(steps, 20000), seen);
  }
};

QTEST_APPLESS_MAIN(HintScheduleTest)
#include "hint_schedule_test.moc"
