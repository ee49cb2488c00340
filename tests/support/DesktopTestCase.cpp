/*
 * Gives each test case a fresh environment and recording desktop, and checks at its end that every
 * expected message appeared.
 */
#include "DesktopTestCase.h"

#include "CaseWaits.h"

#include <QTest>

void DesktopTestCase::init() {
    env = std::make_unique<TestEnvironment>();
    fake = std::make_unique<FakeDesktop>();
}

void DesktopTestCase::cleanup() {
    cancelPendingWaits();
    QVERIFY2(fake->allShown(), "an expected message was never shown");
    fake.reset();
    env.reset();
}
