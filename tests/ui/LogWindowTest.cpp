// The log window and the bound texts: line ends, the refresh, pulls that never lose the
// worker's lines, typing and pasting, Clear Window, and the code and fixed-frequency bindings.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <thread>

#include "ContextReaders.h"
#include "UiTestSupport.h"
#include "dialog/DialogCore.h"
#include "model/ContextLock.h"
#include "model/ControlIds.h"
#include "model/LinkContext.h"
#include "ui/CAssistantDlg.h"

using namespace tolvane;
using namespace tolvane::testing;

// Checks the text bindings between the dialog's widgets and the shared context, with a dialog that
// needs no port. A test appends to the context's log as the worker would, and the window catches
// up only when the test calls Refresh, so the state between an append and its refresh can be
// examined. PullBindings carries widget text into the context and PushBindings goes the other way.
// Direct writes to context fields are made under the context's mutex.
class LogWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test function and each data row, so no log text, typed input or
  // list item carries over.
  void init() {
    fresh_ = std::make_unique<PortlessDialog>();
    ctx_ = fresh_->ctx();
    dialog_ = fresh_->dialog();
    // Delivers refreshes posted during construction, so that none is left to run in the middle of
    // a test.
    Refresh();
  }
  void cleanup() { fresh_.reset(); }

  void lineEndsShowAsOneLineBreakEach() {
    ctx_->AppendLog("\r\nGet Power Done!\r\n");
    Refresh();
    QCOMPARE(LogWindowText(*dialog_), QStringLiteral("\nGet Power Done!\n"));
    // Two line breaks make three blocks: an empty one, the text and another empty one.
    QCOMPARE(Log().blockCount(), 3);
    // A line end split across two appends (and two refreshes) is still one line break.
    ctx_->AppendLog("A\r");
    Refresh();
    ctx_->AppendLog("\nB");
    Refresh();
    QCOMPARE(LogWindowText(*dialog_), QStringLiteral("\nGet Power Done!\nA\nB"));
    QVERIFY(!LogWindowText(*dialog_).contains(u'\r'));
  }

  void refreshBringsTheLastLineIntoView() {
    for (int i = 0; i < 200; ++i) ctx_->AppendLog("\r\nGet Power Done!\r\n");
    Refresh();
    QScrollBar* scroll = Log().verticalScrollBar();
    // Without an overflowing log both values below would be 0 and the comparison would prove
    // nothing.
    QVERIFY(scroll->maximum() > 0);
    QCOMPARE(scroll->value(), scroll->maximum());
  }

  void refreshAppendsOnlyWhatIsNewWhileTheWindowShowsTheLog() {
    ctx_->AppendLog("\r\nfirst\r\n");
    Refresh();
    Log().document()->firstBlock().setUserState(42);  // survives only if not re-set
    ctx_->AppendLog("\r\nsecond\r\n");
    Refresh();
    QCOMPARE(Log().document()->firstBlock().userState(), 42);
    QCOMPARE(LogWindowText(*dialog_), QStringLiteral("\nfirst\n\nsecond\n"));
  }

  void logTextReplacedOutsideTheWindowIsShownWhole() {
    ctx_->AppendLog("\r\nfirst\r\n");
    Refresh();
    {
      ContextLock hold(ctx_->mutex);
      ctx_->logText = "\r\nother text of the same length\r\n";
    }
    // The text was assigned directly rather than through AppendLog, so the refresh has to be
    // requested here.
    ctx_->PostRefresh();
    Refresh();
    QCOMPARE(LogWindowText(*dialog_), QStringLiteral("\nother text of the same length\n"));
  }

  void pullKeepsALineTheWorkerAppendedBeforeItsRefresh() {
    ctx_->AppendLog("\r\nGet Power Done!\r\n");
    Refresh();
    // The worker appends; its refresh has not run yet when a handler pulls.
    std::thread worker([this] { ctx_->AppendLog("\r\nGet Frequency Done!\r\n"); });
    // Joining makes the append complete before the pull, while its refresh stays queued because
    // this thread has run no events.
    worker.join();
    dialog_->core().PullBindings();
    // The window still shows only the first line, so a pull that simply copied its text would lose
    // the second.
    QCOMPARE(LogText(*dialog_), std::string("\r\nGet Power Done!\r\n\r\nGet Frequency Done!\r\n"));
    Refresh();
    QCOMPARE(LogWindowText(*dialog_), QStringLiteral("\nGet Power Done!\n\nGet Frequency Done!\n"));
  }

  void pullTakesWhatTheUserTypedAndKeepsLaterAppends() {
    ctx_->AppendLog("\r\nA\r\n");
    Refresh();
    TypeAtEnd("123");
    ctx_->AppendLog("\r\nB\r\n");  // not shown yet
    dialog_->core().PullBindings();
    // The typed digits go behind the text the window had shown and ahead of the unseen append: A,
    // then 123, then B.
    QCOMPARE(LogText(*dialog_), std::string("\r\nA\r\n123\r\nB\r\n"));
    Refresh();
    QCOMPARE(LogWindowText(*dialog_), QStringLiteral("\nA\n123\nB\n"));
  }

  void typedTextStaysOnlyUntilTheNextRefreshWithoutAPull() {
    ctx_->AppendLog("\r\nA\r\n");
    Refresh();
    TypeAtEnd("77");
    QCOMPARE(LogWindowText(*dialog_), QStringLiteral("\nA\n77"));
    ctx_->AppendLog("\r\nB\r\n");
    Refresh();
    // The digits were never pulled into the context, so the refresh puts the context's log in
    // their place.
    QCOMPARE(LogWindowText(*dialog_), QStringLiteral("\nA\n\nB\n"));
    QCOMPARE(LogText(*dialog_), std::string("\r\nA\r\n\r\nB\r\n"));
  }

  void typingTakesDigitsAndLineBreaksOnlyButPastingTakesAnything() {
    Log().setFocus();
    // Only 1, 2 and 3 pass; the letters, the space and the hyphen are dropped.
    QTest::keyClicks(&Log(), "1a2 b-3");
    QTest::keyClick(&Log(), Qt::Key_Return);
    QTest::keyClicks(&Log(), "x4");
    QCOMPARE(LogWindowText(*dialog_), QStringLiteral("123\n4"));
    QApplication::clipboard()->setText(QStringLiteral(" Any text!\r\nmore"));
    QTest::keyClick(&Log(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(LogWindowText(*dialog_), QStringLiteral("123\n4 Any text!\nmore"));
    dialog_->core().PullBindings();
    // The widget holds single line breaks, and the pull turns each back into CR LF.
    QCOMPARE(LogText(*dialog_), std::string("123\r\n4 Any text!\r\nmore"));
  }

  void clearWindowEmptiesTheLogAndFocusesIt() {
    ctx_->AppendLog("\r\nold\r\n");
    Refresh();
    Click(*dialog_, "IDC_CLEAR");
    QCOMPARE(LogWindowText(*dialog_), QString());
    QCOMPARE(LogText(*dialog_), std::string());
    QCOMPARE(dialog_->focusWidget(), static_cast<QWidget*>(&Log()));
    // With the log focused, Enter inserts a line break instead of ending the dialog.
    QTest::keyClick(&Log(), Qt::Key_Return);
    QVERIFY(dialog_->isVisible());
    QCOMPARE(LogWindowText(*dialog_), QStringLiteral("\n"));
  }

  void linesAppendedAfterClearWindowAppearAlone() {
    ctx_->AppendLog("\r\nold\r\n");
    Refresh();
    // This line's refresh is still queued when Clear Window is clicked, and it must not bring the
    // line back.
    std::thread worker([this] { ctx_->AppendLog("\r\nnot yet shown\r\n"); });
    worker.join();
    Click(*dialog_, "IDC_CLEAR");
    ctx_->AppendLog("\r\nnew\r\n");
    Refresh();
    QCOMPARE(LogWindowText(*dialog_), QStringLiteral("\nnew\n"));
  }

  void pushReplacesTypedCodeWithCodeText() {
    auto* code = qobject_cast<QLineEdit*>(Child(*dialog_, "IDC_CODE"));
    // A disabled field ignores key presses, so it is enabled before typing.
    code->setEnabled(true);
    QTest::keyClicks(code, "999");
    {
      ContextLock hold(ctx_->mutex);
      ctx_->codeText = "123456";
    }
    dialog_->core().PushBindings();
    QCOMPARE(code->text(), QStringLiteral("123456"));
    // Setting a line edit's text leaves the cursor at its end, so the 7 lands behind 123456.
    QTest::keyClicks(code, "7");
    dialog_->core().PullBindings();
    QCOMPARE(BoundTextsOf(*ctx_).code, std::string("1234567"));
  }

  void pushSelectsTheFirstFixedFrequencyItemBeginningWithTheSelection_data() {
    QTest::addColumn<QString>("selection");
    QTest::addColumn<int>("selectedBefore");
    QTest::addColumn<int>("selectedAfter");
    QTest::newRow("whole text") << "2451" << -1 << 2;
    // Every item begins with 24, so moving from 3 to 0 shows that the search starts at the top of
    // the list, not at the current item.
    QTest::newRow("first of several beginning with it") << "24" << 3 << 0;
    QTest::newRow("case is ignored") << "2441ab" << -1 << 4;
    QTest::newRow("no match changes nothing") << "811" << 1 << 1;
    // An empty text is a prefix of every item, so it needs its own rule to leave the selection at
    // 3.
    QTest::newRow("empty matches none") << "" << 3 << 3;
  }
  void pushSelectsTheFirstFixedFrequencyItemBeginningWithTheSelection() {
    QFETCH(QString, selection);
    QFETCH(int, selectedBefore);
    QFETCH(int, selectedAfter);
    auto* list = List(*dialog_, "IDC_FIXED_FREQ");
    list->addItems({"2411", "2431", "2451", "2471", "2441AB"});
    list->setCurrentIndex(selectedBefore);
    {
      ContextLock hold(ctx_->mutex);
      ctx_->fixedFreqSel = selection.toStdString();
    }
    dialog_->core().PushBindings();
    QCOMPARE(list->currentIndex(), selectedAfter);
  }

  void pullReadsTheSelectedFixedFrequencyOrNothing() {
    auto* list = List(*dialog_, "IDC_FIXED_FREQ");
    list->addItems({"811", "821"});
    list->setCurrentIndex(1);
    dialog_->core().PullBindings();
    QCOMPARE(BoundTextsOf(*ctx_).fixedFreq, std::string("821"));
    // With nothing selected the pull must overwrite the earlier 821 with an empty text.
    list->setCurrentIndex(-1);
    dialog_->core().PullBindings();
    QCOMPARE(BoundTextsOf(*ctx_).fixedFreq, std::string());
  }

 private:
  QPlainTextEdit& Log() { return *qobject_cast<QPlainTextEdit*>(Child(*dialog_, "IDC_LOG")); }

  // Runs the refresh requests posted so far.
  void Refresh() { QCoreApplication::sendPostedEvents(dialog_, kLogRefreshEvent); }

  // Moves the cursor to the end first, since typing elsewhere would alter text already shown. Pass
  // digits only, as the log drops other typed characters.
  void TypeAtEnd(const char* digits) {
    Log().setFocus();
    Log().moveCursor(QTextCursor::End);
    QTest::keyClicks(&Log(), digits);
  }

  // Owns the dialog and its context; the two pointers below only borrow from it and are valid from
  // init to cleanup.
  std::unique_ptr<PortlessDialog> fresh_;
  LinkContext* ctx_ = nullptr;
  CAssistantDlg* dialog_ = nullptr;
};

QTEST_MAIN(LogWindowTest)
#include "LogWindowTest.moc"
