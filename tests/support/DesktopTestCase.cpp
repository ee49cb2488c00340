#include "DesktopTestCase.h"

#include "WhenShown.h"

#include <QTest>

void DesktopTestCase::init() {
    env = std::make_unique<TestEnvironment>();
    fake = std::make_unique<FakeDesktop>();
}

void DesktopTestCase::cleanup() {
    cancelWhenShown();
    QVERIFY2(fake->allShown(), "an expected message was never shown");
    fake.reset();
    env.reset();
}
