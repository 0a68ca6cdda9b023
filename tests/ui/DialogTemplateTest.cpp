// The main dialog and the About box as their templates describe them: controls, lists, tab
// order, geometry, font, option pairs, the parameter-area switch and the application shell.
#include <QAbstractButton>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "ContextReaders.h"
#include "UiTestSupport.h"
#include "dialog/DialogCore.h"
#include "model/ControlIds.h"
#include "model/LinkContext.h"
#include "res/ResourceIds.h"
#include "res/Resources.h"
#include "ui/CAboutDlg.h"
#include "ui/CAssistantDlg.h"
#include "ui/DialogBuilder.h"
#include "ui/PortToolTip.h"

using namespace tolvane;
using namespace tolvane::testing;

namespace {

// What each kind of control is made of, in Qt's terms; an edit of several lines is the log.
const char* QtClassOf(const ControlTemplate& control) {
  switch (control.kind) {
    case ControlKind::GroupBox:
      return "QGroupBox";
    case ControlKind::Label:
    case ControlKind::Icon:
      return "QLabel";
    case ControlKind::DropDownList:
      return "QComboBox";
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
      return "QPushButton";
    case ControlKind::OptionButton:
      return "QRadioButton";
    // An edit leaves the switch because its widget class depends on the style bits and not on the
    // kind alone.
    case ControlKind::Edit:
      break;
  }
  return (control.styles & kMultiLine) != 0 ? "QPlainTextEdit" : "QLineEdit";
}

// Template texts are string views, so the length goes along with the pointer and no terminating
// zero is relied on.
QString FromTemplate(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The controls EnableParamControls() switches in both directions. IDC_CODE, IDC_MODE and
// IDC_FIXED_FREQ are left out on purpose: switching the area off disables them, but switching it
// on does not enable them, so the tests check those three separately.
const char* const kParamGroup[] = {
    "IDC_READ",        "IDC_SET_POWER",     "IDC_SET_BAND",      "IDC_SET_UART_BAUD",
    "IDC_GET_POWER",   "IDC_GET_BAND",      "IDC_GET_UART_BAUD", "IDC_SET_CODE",
    "IDC_GET_CODE",    "IDC_SET_BANDWIDTH", "IDC_GET_BANDWIDTH", "IDC_SET_HOPPING",
    "IDC_GET_HOPPING", "IDC_SET_MODE",      "IDC_GET_MODE",      "IDC_BANDWIDTH",
    "IDC_HOPPING",     "IDC_FIXED",         "IDC_ENC_DISABLE",   "IDC_ENC_ENABLE",
    "IDC_P2P",         "IDC_REPEATER",      "IDC_POWER",         "IDC_UART_BAUD",
    "IDC_BAND",
};

// Gives the text a user would see, whichever Qt class holds it. A widget of any other class, such
// as a combo box, gives an empty string, so the caller leaves drop-down lists out of the
// comparison.
QString WidgetText(QWidget& widget) {
  if (auto* button = qobject_cast<QAbstractButton*>(&widget)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(&widget)) return label->text();
  if (auto* box = qobject_cast<QGroupBox*>(&widget)) return box->title();
  if (auto* edit = qobject_cast<QLineEdit*>(&widget)) return edit->text();
  if (auto* log = qobject_cast<QPlainTextEdit*>(&widget)) return log->toPlainText();
  return {};
}

}  // namespace

// Qt Test runs init() before and cleanup() after each test slot, so each test works on a newly
// built dialog and no text, focus or enabled state carries over from the one before.
class DialogTemplateTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    fresh_ = std::make_unique<PortlessDialog>();
    ctx_ = fresh_->ctx();
    dialog_ = fresh_->dialog();
  }
  void cleanup() { fresh_.reset(); }

  // Template order is the order of the widgets; each is of its kind, with its identifier, its
  // symbol as its name and its text (a list's items come from the lists' data).
  void everyControlExistsWithItsIdentifierKindAndText() {
    const std::vector<QWidget*>& built = dialog_->controls().controls;
    const std::span<const ControlTemplate> controls = MainDialogTemplate().controls;
    // The loop indexes both sequences with the same i, so the sizes must agree first; a failed
    // QCOMPARE returns from the test before the loop is reached.
    QCOMPARE(built.size(), controls.size());
    for (size_t i = 0; i < built.size(); ++i) {
      const ControlTemplate& control = controls[i];
      QWidget& widget = *built[i];
      // Index and template text identify the entry in a failure message: entry 3 with the text
      // "OK" is reported as "3 OK".
      const QByteArray where = QByteArray::number(static_cast<qulonglong>(i)) + " " +
                               QByteArray(control.text.data(), control.text.size());
      QVERIFY2(widget.property(kControlIdProperty).toInt() == control.id, where);
      // className() names the most derived class that declares Q_OBJECT, so a subclass of the
      // expected widget with its own Q_OBJECT fails here.
      QVERIFY2(QByteArray(widget.metaObject()->className()) == QtClassOf(control), where);
      if (!control.symbol.empty()) QCOMPARE(widget.objectName(), FromTemplate(control.symbol));
      if (control.kind != ControlKind::DropDownList) {
        QCOMPARE(WidgetText(widget), FromTemplate(control.text));
      }
      // Comparing addresses also shows that positive identifiers are unique: if two controls
      // shared one, the lookup could match only one of them.
      if (control.id > 0) QCOMPARE(dialog_->Control(control.id), &widget);
    }
  }

  // The template's tab stops, in its order, and nothing else; the focus chain follows them.
  void tabOrderIsTemplateOrderOverListsButtonsAndEdits() {
    QStringList tabStops;
    for (QWidget* widget : dialog_->controls().controls) {
      if (widget->focusPolicy() == Qt::StrongFocus) tabStops << widget->objectName();
    }
    QStringList expected;
    for (const ControlTemplate& control : MainDialogTemplate().controls) {
      if ((control.styles & kTabStop) != 0) expected << FromTemplate(control.symbol);
    }
    QCOMPARE(tabStops, expected);
    // Starts at the first tab stop and follows Qt's focus chain, stepping over widgets without
    // StrongFocus. The chain is circular, and the comparison above has shown that StrongFocus
    // widgets exist, so the inner loop ends.
    QWidget* widget = Child(*dialog_, qPrintable(expected.front()));
    for (qsizetype i = 1; i < expected.size(); ++i) {
      do {
        widget = widget->nextInFocusChain();
      } while (widget->focusPolicy() != Qt::StrongFocus);
      QCOMPARE(widget->objectName(), expected[i]);
    }
    // Option buttons, labels and group boxes are no tab stops.
    QVERIFY(!(Child(*dialog_, "IDC_P2P")->focusPolicy() & Qt::TabFocus));
    // Labels and group boxes must refuse focus altogether, while for the option button above only
    // focus by Tab is ruled out.
    QCOMPARE(Child(*dialog_, "label_ComPort")->focusPolicy(), Qt::NoFocus);
    QCOMPARE(Child(*dialog_, "IDC_PARAM_GROUP")->focusPolicy(), Qt::NoFocus);
  }

  // What the lists start with is the control-operations contract's (DialogContractTest.cpp);
  // here, that the user can only pick from them.
  void listsTakeNoTypedText() {
    for (QComboBox* list : dialog_->findChildren<QComboBox*>()) QVERIFY(!list->isEditable());
  }

  void controlStylesFollowTheTemplate() {
    for (QPushButton* button : dialog_->findChildren<QPushButton*>()) QVERIFY(button->isFlat());
    auto* log = qobject_cast<QPlainTextEdit*>(Child(*dialog_, "IDC_LOG"));
    QCOMPARE(log->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(log->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The log accepts typing; enterInTheLogInsertsALineBreak() depends on that.
    QVERIFY(!log->isReadOnly());
    // 32767 is QLineEdit's default maximum length, so this shows that no shorter limit was put on
    // the code edit.
    QVERIFY(qobject_cast<QLineEdit*>(Child(*dialog_, "IDC_CODE"))->maxLength() >= 32767);
  }

  // Works out the expected pixels from the font alone. A horizontal unit is a quarter of the
  // average letter width and a vertical unit an eighth of the font height. If the 52 letters are
  // 364 px wide, the average is 7 px and a unit 1.75 px, so the log's 334 units give 584.5,
  // rounded to 585 px.
  void rectanglesAreDialogUnitsOfTheDialogFont() {
    const QFontMetricsF metrics(dialog_->font());
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const double unitX = metrics.horizontalAdvance(letters) / 52.0 / 4.0;
    const double unitY = metrics.height() / 8.0;
    const auto px = [](double units, double unit) { return qRound(units * unit); };
    QCOMPARE(dialog_->size(), QSize(px(335, unitX), px(327, unitY)));
    // The log window: 0, 0, 334 x 176.
    QCOMPARE(Child(*dialog_, "IDC_LOG")->geometry(), QRect(0, 0, px(334, unitX), px(176, unitY)));
    // Clear Window: 262, 197, 64 x 14.
    const QRect clear = Child(*dialog_, "IDC_CLEAR")->geometry();
    QCOMPARE(clear.topLeft(), QPoint(px(262, unitX), px(197, unitY)));
    // QRect::right() is left + width - 1, hence the added 1. The far edges are rounded from their
    // own coordinates, 262 + 64 = 326 and 197 + 14 = 211. At 1.6 px a unit the edges fall on 419
    // and 522, 103 px apart, while 64 units rounded alone would give 102.
    QCOMPARE(clear.right() + 1, px(326, unitX));
    QCOMPARE(clear.bottom() + 1, px(211, unitY));
    // A drop-down list keeps its position and width; its height is the closed box's.
    const QRect power = Child(*dialog_, "IDC_POWER")->geometry();
    QCOMPARE(power.topLeft(), QPoint(px(53, unitX), px(235, unitY)));
    // 53 and 105 are the left and right edges in units, so the width is again the distance between
    // two rounded edges.
    QCOMPARE(power.width(), px(105, unitX) - px(53, unitX));
  }

  void dialogFontIsSongTypefaceOrTheDefaultFamilyAtNinePoints() {
    const QString song = QString::fromUtf8("\xe5\xae\x8b\xe4\xbd\x93");
    QCOMPARE(dialog_->font().pointSize(), 9);
    // The installed fonts differ between machines, so the expected family is chosen at run time
    // instead of being fixed.
    const QString expectedFamily =
        QFontDatabase::hasFamily(song) ? song : QGuiApplication::font().family();
    QCOMPARE(dialog_->font().family(), expectedFamily);
    // A control is checked as well, since the size has to reach the children and not just the
    // dialog itself.
    QCOMPARE(Child(*dialog_, "IDC_READ")->font().pointSize(), 9);
  }

  void windowHasCaptionIconMinimiseBoxAndFixedSize() {
    QCOMPARE(dialog_->windowTitle(), QStringLiteral("Tolvane Assistant (V1.2)"));
    QVERIFY(!dialog_->windowIcon().isNull());
    // QIcon does not scale an image up, so getting the full 32 x 32 shows that the icon holds a
    // picture at least that large.
    QCOMPARE(dialog_->windowIcon().pixmap(32, 32).size(), QSize(32, 32));
    const Qt::WindowFlags flags = dialog_->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    // Equal minimum and maximum sizes are what keeps the window from being resized.
    QCOMPARE(dialog_->minimumSize(), dialog_->maximumSize());
  }

  void startsClosedWithTheParameterAreaOff() {
    for (const char* name :
         {"IDC_OPEN", "IDC_COM_PORT", "IDC_PORT_BAUD", "IDC_REFRESH", "IDC_LOG", "IDC_CLEAR"}) {
      QVERIFY2(Child(*dialog_, name)->isEnabled(), name);
    }
    QVERIFY(!Child(*dialog_, "IDC_CLOSE")->isEnabled());
    for (const char* name : kParamGroup) QVERIFY2(!Child(*dialog_, name)->isEnabled(), name);
    for (const char* name : {"IDC_CODE", "IDC_MODE", "IDC_FIXED_FREQ"}) {
      QVERIFY2(!Child(*dialog_, name)->isEnabled(), name);
    }
    QCOMPARE(ctx_->RequestProgress().rxState, RX_IDLE);
  }

  void enablingTheParameterAreaLeavesCodeModeAndFixedFrequencyOff() {
    dialog_->core().EnableParamControls(true);
    for (const char* name : kParamGroup) QVERIFY2(Child(*dialog_, name)->isEnabled(), name);
    for (const char* name : {"IDC_CODE", "IDC_MODE", "IDC_FIXED_FREQ"}) {
      QVERIFY2(!Child(*dialog_, name)->isEnabled(), name);
    }
    // Switching off takes those three as well.
    for (const char* name : {"IDC_CODE", "IDC_MODE", "IDC_FIXED_FREQ"}) {
      // Enabled by hand because EnableParamControls(true) leaves them off. Without this step the
      // checks after switching off would pass even if the call never touched these three.
      Child(*dialog_, name)->setEnabled(true);
    }
    dialog_->core().EnableParamControls(false);
    for (const char* name : kParamGroup) QVERIFY2(!Child(*dialog_, name)->isEnabled(), name);
    for (const char* name : {"IDC_CODE", "IDC_MODE", "IDC_FIXED_FREQ"}) {
      QVERIFY2(!Child(*dialog_, name)->isEnabled(), name);
    }
  }

  void theThreeOptionPairsAreIndependent() {
    // The option buttons start disabled, and a disabled button ignores clicks.
    dialog_->core().EnableParamControls(true);
    Click(*dialog_, "IDC_ENC_DISABLE");
    Click(*dialog_, "IDC_HOPPING");
    Click(*dialog_, "IDC_P2P");
    QVERIFY(dialog_->ops().GetCheck(IDC_ENC_DISABLE));
    QVERIFY(dialog_->ops().GetCheck(IDC_HOPPING));
    QVERIFY(dialog_->ops().GetCheck(IDC_P2P));
    // A click checks its button and unchecks its partner only.
    Click(*dialog_, "IDC_ENC_ENABLE");
    QVERIFY(dialog_->ops().GetCheck(IDC_ENC_ENABLE));
    QVERIFY(!dialog_->ops().GetCheck(IDC_ENC_DISABLE));
    QVERIFY(dialog_->ops().GetCheck(IDC_HOPPING));
    QVERIFY(dialog_->ops().GetCheck(IDC_P2P));
    Click(*dialog_, "IDC_REPEATER");
    QVERIFY(dialog_->ops().GetCheck(IDC_REPEATER));
    QVERIFY(!dialog_->ops().GetCheck(IDC_P2P));
    QVERIFY(dialog_->ops().GetCheck(IDC_ENC_ENABLE));
    QVERIFY(dialog_->ops().GetCheck(IDC_HOPPING));
    // What the program's SetCheck does to a pair is part of the control-operations contract.
    QCOMPARE(dialog_->controls().optionGroups.size(), size_t{3});
  }

  // A compact model's version answer disables Set band; had the focus moved on to Set baud
  // rate, Space would press it (and, with no rate chosen, warn).
  void keysAfterTheFocusedButtonIsDisabledPressNoOtherButton() {
    dialog_->activateWindow();
    // Keyboard focus exists only in an active window; without this wait focusWidget() below could
    // be null.
    QVERIFY(QTest::qWaitForWindowActive(dialog_));
    dialog_->core().EnableParamControls(true);
    WarningCatcher catcher;
    Child(*dialog_, "IDC_SET_BAND")->setFocus();
    dialog_->ops().EnableWindow(IDC_SET_BAND, false);
    // Qt moves the focus by itself when the focused widget is disabled. The key is therefore sent
    // to whatever holds the focus now, as a real keyboard would do, and not to a widget named in
    // advance.
    QWidget* keys = QApplication::focusWidget();
    QVERIFY(keys != nullptr);
    QTest::keyClick(keys, Qt::Key_Space);
    QVERIFY2(catcher.seen().empty(), qPrintable(keys->objectName()));
    QVERIFY(dialog_->isVisible());
  }

  void enterOutsideTheLogPullsAndEndsTheDialog() {
    // The code edit starts disabled and could take neither focus nor keys.
    Child(*dialog_, "IDC_CODE")->setEnabled(true);
    Child(*dialog_, "IDC_CODE")->setFocus();
    QTest::keyClicks(Child(*dialog_, "IDC_CODE"), "654321");
    QTest::keyClick(Child(*dialog_, "IDC_CODE"), Qt::Key_Return);
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(dialog_->result(), int(QDialog::Accepted));
    // The typed code is in the context only if the dialog pulled its controls before ending; the
    // Escape test types the same digits and expects an empty string.
    QCOMPARE(BoundTextsOf(*ctx_).code, std::string("654321"));
  }

  void enterInTheLogInsertsALineBreak() {
    QWidget* log = Child(*dialog_, "IDC_LOG");
    log->setFocus();
    QTest::keyClicks(log, "12");
    QTest::keyClick(log, Qt::Key_Return);
    QTest::keyClicks(log, "3");
    QVERIFY(dialog_->isVisible());
    // Return has to reach the edit as text here; if the dialog took it, the window would close as
    // in the test above.
    QCOMPARE(LogWindowText(*dialog_), QStringLiteral("12\n3"));
  }

  void escapeEndsTheDialogWithoutPulling() {
    Child(*dialog_, "IDC_CODE")->setEnabled(true);
    QTest::keyClicks(Child(*dialog_, "IDC_CODE"), "654321");
    QTest::keyClick(Child(*dialog_, "IDC_CODE"), Qt::Key_Escape);
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(dialog_->result(), int(QDialog::Rejected));
    QCOMPARE(BoundTextsOf(*ctx_).code, std::string());
  }

  // The results are compared right after sendEvent(), so the menu and the About box must be served
  // while that call is still running. A timer does this from inside their event loops and stores
  // what it sees in the locals.
  void backgroundContextMenuOpensTheAboutBox() {
    QString entry;
    QString aboutTitle;
    QStringList aboutLabels;
    bool aboutHasIcon = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        entry = menu->actions().value(0)->text();
        menu->setActiveAction(menu->actions().value(0));
        QTest::keyClick(menu, Qt::Key_Return);
        // This tick ends with the menu; the About box is looked for on a later one.
        return;
      }
      // The test holds no pointer to the box, so it searches the application's top-level windows
      // for a visible one of that class.
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* about = dynamic_cast<CAboutDlg*>(window);
        if (about == nullptr || !about->isVisible()) continue;
        aboutTitle = about->windowTitle();
        for (QLabel* label : about->findChildren<QLabel*>()) {
          // The label with a picture is the icon; the remaining labels are collected as texts.
          if (!label->pixmap().isNull()) {
            aboutHasIcon = label->pixmap().size() == QSize(32, 32);
          } else {
            aboutLabels << label->text();
          }
        }
        // Closing the box comes last, after everything has been read from it, and lets the event
        // call return.
        qobject_cast<QPushButton*>(about->Control(kIdOk))->click();
      }
    });
    // The timer repeats, since the menu and the box need a tick each.
    driver.start(5);
    // Right-click on the dialog's background, between the port row and the log.
    const QPoint background =
        Child(*dialog_, "IDC_PARAM_GROUP")->geometry().topLeft() + QPoint(2, 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, background, dialog_->mapToGlobal(background));
    QApplication::sendEvent(dialog_, &event);
    // The ampersand is Qt's mnemonic mark, which text() returns along with the rest.
    QCOMPARE(entry, QStringLiteral("About Tolvane Assistant(&A)..."));
    QCOMPARE(aboutTitle, QStringLiteral("About Tolvane Assistant"));
    QVERIFY(aboutLabels.contains(QStringLiteral("Tolvane Assistant (V1.2)")));
    QCOMPARE(aboutLabels.size(), 2);
    QVERIFY(aboutHasIcon);
    QVERIFY(dialog_->isVisible());
  }

  void portToolTipShowsTheDeviceAndTheUsbAdapter() {
    const PortInfo usb{7, "/dev/ttyUSB0", "FTDI", "FT232R USB UART", "0403:6001"};
    QCOMPARE(PortToolTip(usb), QStringLiteral("Device: /dev/ttyUSB0\nManufacturer: FTDI\n"
                                              "Product: FT232R USB UART\nUSB VID:PID: 0403:6001"));
    // Empty fields leave out their whole line, so a port without USB details shows the device
    // alone.
    const PortInfo plain{1, "/dev/ttyS0", "", "", ""};
    QCOMPARE(PortToolTip(plain), QStringLiteral("Device: /dev/ttyS0"));
  }

  void aboutBoxFollowsItsTemplate() {
    CAboutDlg about;
    // The icon, two texts and the OK button, matching what the context menu test finds.
    QCOMPARE(about.controls().controls.size(), size_t{4});
    auto* ok = qobject_cast<QPushButton*>(about.Control(kIdOk));
    QVERIFY(ok != nullptr);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(ok->isDefault());
    QCOMPARE(about.font().pointSize(), 9);
    const QFontMetricsF metrics(about.font());
    // 208 is 52 letters times 4 units per average letter, the same horizontal unit as in the
    // rectangle test.
    const double unitX = metrics.horizontalAdvance(QStringLiteral(
                             "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                         208.0;
    QCOMPARE(about.width(), qRound(235 * unitX));
    about.show();
    // show() does not block as exec() would, so the test itself can send Return, which must act
    // through the default button.
    QTest::keyClick(&about, Qt::Key_Return);
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), int(QDialog::Accepted));
  }

 private:
  std::unique_ptr<PortlessDialog> fresh_;
  // Both pointers are borrowed from fresh_ and usable only between init() and cleanup().
  LinkContext* ctx_ = nullptr;
  CAssistantDlg* dialog_ = nullptr;
};

// The Q_OBJECT class is defined in a source file, so its moc output has to be included here for
// the meta-object to be linked.
QTEST_MAIN(DialogTemplateTest)
#include "DialogTemplateTest.moc"
