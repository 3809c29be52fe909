#pragma once
// Waiting in widget tests: for a condition, for a modal window, or for the
// work already posted to have run; each wait has a limit, so that what never
// comes fails the test instead of hanging it.

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Expects `expr` to come to equal `want` while the event loop turns.
#define KX_EXPECT_EVENTUALLY_EQ(expr, want) EXPECT_EQ(::kx::test::eventually([&] { return (expr); }, (want)), (want))

namespace kx::test {

inline constexpr int kWaitLimitMs = 10000;

// Turns the event loop until `done` holds; false when the limit passed first.
inline bool waitUntil(const std::function<bool()>& done, int limitMs = kWaitLimitMs)
{
    return QTest::qWaitFor(done, limitMs);
}

// What `read` gives once it equals `want`, or the last it gave when the
// limit passed first, for KX_EXPECT_EVENTUALLY_EQ. (Qt's QTRY_ macros do not
// fail a GoogleTest test.)
template <class Read, class Want> auto eventually(Read read, const Want& want) -> decltype(read())
{
    waitUntil([&] { return read() == want; });
    return read();
}

// Lets the work already posted run (deferred commands, layouts, paints),
// and what that work posts in turn, a few rounds deep. Each round posts a
// marker behind the work and waits for it.
inline void settle(int rounds = 4)
{
    for (int i = 0; i < rounds; ++i) {
        bool reached = false;
        QTimer::singleShot(0, qApp, [&reached] { reached = true; });
        if (!waitUntil([&reached] { return reached; })) {
            ADD_FAILURE() << "the event loop did not come round";
            return;
        }
    }
}

struct ModalWait {
    std::function<void(QWidget*)> act;
    QElapsedTimer clock;
    int limitMs = kWaitLimitMs;
};

inline void pollForModal(const std::shared_ptr<ModalWait>& wait)
{
    if (QWidget* w = QApplication::activeModalWidget()) {
        wait->act(w);
        return;
    }
    if (wait->clock.elapsed() > wait->limitMs) {
        ADD_FAILURE() << "no modal window appeared";
        return;
    }
    QTimer::singleShot(1, qApp, [wait] { pollForModal(wait); });
}

// Runs `act` on the modal window once it is up; a test that waits in vain
// for one fails after the limit.
inline void whenModal(std::function<void(QWidget*)> act, int limitMs = kWaitLimitMs)
{
    auto wait = std::make_shared<ModalWait>();
    wait->act = std::move(act);
    wait->limitMs = limitMs;
    wait->clock.start();
    QTimer::singleShot(0, qApp, [wait] { pollForModal(wait); });
}

} // namespace kx::test
