// Placeholder until the tests of this subject are written.
#include <QtTest>
class Placeholder : public QObject {
    Q_OBJECT
};
QTEST_MAIN(Placeholder)
#include "tst_overview.moc"
