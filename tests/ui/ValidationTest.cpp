#include <QTest>
class ValidationTest : public QObject { Q_OBJECT };
QTEST_MAIN(ValidationTest)
#include "ValidationTest.moc"
