#include <QTest>
class SimulatorTest : public QObject { Q_OBJECT };
QTEST_MAIN(SimulatorTest)
#include "SimulatorTest.moc"
