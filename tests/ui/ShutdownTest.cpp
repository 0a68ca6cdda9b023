#include <QTest>
class ShutdownTest : public QObject {
  Q_OBJECT
};
QTEST_MAIN(ShutdownTest)
#include "ShutdownTest.moc"
