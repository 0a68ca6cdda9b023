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
#include "ui/CAboutDlg.h"
#include "ui/CAssistantDlg.h"
#include "ui/DialogBuilder.h"
#include "ui/PortToolTip.h"

using namespace tolvane;
using namespace tolvane::testing;

namespace {

struct ExpectedControl {
  int id;
  const char* name;
  const char* className;
  const char* text;
};

// The main dialog's controls in template order.
const ExpectedControl kMainControls[] = {
    {-1, "groupBox_0", "QGroupBox", ""},
    {-1, "label_ComPort", "QLabel", "Com Port:"},
    {1002, "IDC_COM_PORT", "QComboBox", ""},
    {1003, "IDC_OPEN", "QPushButton", "Open"},
    {1004, "IDC_CLOSE", "QPushButton", "Close"},
    {1007, "IDC_PARAM_GROUP", "QGroupBox", ""},
    {1025, "label_ComBaudrate", "QLabel", "Com Baudrate:"},
    {1026, "IDC_POWER", "QComboBox", ""},
    {1028, "IDC_LOG", "QPlainTextEdit", ""},
    {1030, "label_PowerLevel", "QLabel", "Power Level:"},
    {1032, "label_Frequency", "QLabel", "Frequency:"},
    {1033, "IDC_UART_BAUD", "QComboBox", ""},
    {1044, "IDC_READ", "QPushButton", "Read"},
    {1046, "IDC_SET_POWER", "QPushButton", "Set"},
    {1047, "IDC_SET_BAND", "QPushButton", "Set"},
    {1048, "IDC_SET_UART_BAUD", "QPushButton", "Set"},
    {-1, "label_Baudrate", "QLabel", "Baudrate:"},
    {1005, "IDC_PORT_BAUD", "QComboBox", ""},
    {1027, "IDC_BAND", "QComboBox", ""},
    {1049, "IDC_GET_POWER", "QPushButton", "Get"},
    {1050, "IDC_GET_BAND", "QPushButton", "Get"},
    {1051, "IDC_GET_UART_BAUD", "QPushButton", "Get"},
    {1031, "label_Code", "QLabel", "Code:"},
    {1052, "IDC_SET_CODE", "QPushButton", "Set"},
    {1053, "IDC_GET_CODE", "QPushButton", "Get"},
    {1054, "IDC_CODE", "QLineEdit", ""},
    {-1, "label_ReadCurrentParameter", "QLabel", "Read Current Parameter:"},
    {1006, "IDC_REFRESH", "QPushButton", "Refresh"},
    {1038, "label_Bandwidth", "QLabel", "Bandwidth:"},
    {1039, "IDC_BANDWIDTH", "QComboBox", ""},
    {1060, "IDC_SET_BANDWIDTH", "QPushButton", "Set"},
    {1061, "IDC_GET_BANDWIDTH", "QPushButton", "Get"},
    {-1, "groupBox_Encryption", "QGroupBox", "Encryption"},
    {1062, "IDC_ENC_DISABLE", "QRadioButton", "Disable"},
    {1063, "IDC_ENC_ENABLE", "QRadioButton", "Enable"},
    {1040, "label_FixedFreq", "QLabel", "Fixed Freq:"},
    {1064, "IDC_SET_HOPPING", "QPushButton", "Set"},
    {1065, "IDC_GET_HOPPING", "QPushButton", "Get"},
    {-1, "groupBox_HoppingMode", "QGroupBox", "Hopping Mode"},
    {1067, "IDC_HOPPING", "QRadioButton", "Hopping"},
    {1068, "IDC_FIXED", "QRadioButton", "Fixed"},
    {1029, "IDC_FIXED_FREQ", "QComboBox", ""},
    {1041, "IDC_MODE_LABEL", "QLabel", "Mode:"},
    {1066, "IDC_SET_MODE", "QPushButton", "Set"},
    {1069, "IDC_GET_MODE", "QPushButton", "Get"},
    {1082, "IDC_WORK_MODE_GROUP", "QGroupBox", "Working Mode"},
    {1071, "IDC_P2P", "QRadioButton", "Point To Point"},
    {1072, "IDC_REPEATER", "QRadioButton", "Repeater Mode"},
    {1042, "IDC_MODE", "QComboBox", ""},
    {1045, "IDC_CLEAR", "QPushButton", "Clear Window"},
    {1034, "label_MHz", "QLabel", "MHz"},
};

// Every list, push button and edit, in template order.
const char* const kTabOrder[] = {
    "IDC_COM_PORT",      "IDC_OPEN",          "IDC_CLOSE",         "IDC_POWER",
    "IDC_LOG",           "IDC_UART_BAUD",     "IDC_READ",          "IDC_SET_POWER",
    "IDC_SET_BAND",      "IDC_SET_UART_BAUD", "IDC_PORT_BAUD",     "IDC_BAND",
    "IDC_GET_POWER",     "IDC_GET_BAND",      "IDC_GET_UART_BAUD", "IDC_SET_CODE",
    "IDC_GET_CODE",      "IDC_CODE",          "IDC_REFRESH",       "IDC_BANDWIDTH",
    "IDC_SET_BANDWIDTH", "IDC_GET_BANDWIDTH", "IDC_SET_HOPPING",   "IDC_GET_HOPPING",
    "IDC_FIXED_FREQ",    "IDC_SET_MODE",      "IDC_GET_MODE",      "IDC_MODE",
    "IDC_CLEAR",
};

const char* const kParamGroup[] = {
    "IDC_READ",        "IDC_SET_POWER",     "IDC_SET_BAND",      "IDC_SET_UART_BAUD",
    "IDC_GET_POWER",   "IDC_GET_BAND",      "IDC_GET_UART_BAUD", "IDC_SET_CODE",
    "IDC_GET_CODE",    "IDC_SET_BANDWIDTH", "IDC_GET_BANDWIDTH", "IDC_SET_HOPPING",
    "IDC_GET_HOPPING", "IDC_SET_MODE",      "IDC_GET_MODE",      "IDC_BANDWIDTH",
    "IDC_HOPPING",     "IDC_FIXED",         "IDC_ENC_DISABLE",   "IDC_ENC_ENABLE",
    "IDC_P2P",         "IDC_REPEATER",      "IDC_POWER",         "IDC_UART_BAUD",
    "IDC_BAND",
};

QStringList Items(QComboBox& list) {
  QStringList items;
  for (int i = 0; i < list.count(); ++i) items << list.itemText(i);
  return items;
}

QString WidgetText(QWidget& widget) {
  if (auto* button = qobject_cast<QAbstractButton*>(&widget)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(&widget)) return label->text();
  if (auto* box = qobject_cast<QGroupBox*>(&widget)) return box->title();
  if (auto* edit = qobject_cast<QLineEdit*>(&widget)) return edit->text();
  if (auto* log = qobject_cast<QPlainTextEdit*>(&widget)) return log->toPlainText();
  return {};
}

}  // namespace

class DialogTemplateTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    fresh_ = std::make_unique<PortlessDialog>();
    ctx_ = fresh_->ctx();
    dialog_ = fresh_->dialog();
  }
  void cleanup() { fresh_.reset(); }

  void everyControlExistsWithItsIdentifierKindAndText() {
    const std::vector<QWidget*>& built = dialog_->controls().controls;
    QCOMPARE(built.size(), std::size(kMainControls));
    for (size_t i = 0; i < built.size(); ++i) {
      const ExpectedControl& expected = kMainControls[i];
      QWidget& widget = *built[i];
      QCOMPARE(widget.objectName(), QString::fromLatin1(expected.name));
      QCOMPARE(widget.property(kControlIdProperty).toInt(), expected.id);
      QCOMPARE(widget.metaObject()->className(), expected.className);
      QCOMPARE(WidgetText(widget), QString::fromLatin1(expected.text));
      if (expected.id > 0) QCOMPARE(dialog_->Control(expected.id), &widget);
    }
  }

  void tabOrderIsTemplateOrderOverListsButtonsAndEdits() {
    QStringList tabStops;
    for (QWidget* widget : dialog_->controls().controls) {
      if (widget->focusPolicy() == Qt::StrongFocus) tabStops << widget->objectName();
    }
    QStringList expected;
    for (const char* name : kTabOrder) expected << QString::fromLatin1(name);
    QCOMPARE(tabStops, expected);
    // The focus chain follows the same order.
    QWidget* widget = Child(*dialog_, kTabOrder[0]);
    for (size_t i = 1; i < std::size(kTabOrder); ++i) {
      do {
        widget = widget->nextInFocusChain();
      } while (widget->focusPolicy() != Qt::StrongFocus);
      QCOMPARE(widget->objectName(), QString::fromLatin1(kTabOrder[i]));
    }
    // Option buttons, labels and group boxes are no tab stops.
    QVERIFY(!(Child(*dialog_, "IDC_P2P")->focusPolicy() & Qt::TabFocus));
    QCOMPARE(Child(*dialog_, "label_ComPort")->focusPolicy(), Qt::NoFocus);
    QCOMPARE(Child(*dialog_, "IDC_PARAM_GROUP")->focusPolicy(), Qt::NoFocus);
  }

  void listsStartWithTheirItemsAndNoSelection() {
    const QStringList bauds{"9600",  "14400", "19200",  "38400",
                            "56000", "57600", "115200", "128000"};
    QCOMPARE(Items(*List(*dialog_, "IDC_POWER")), (QStringList{"Low", "Middle", "High"}));
    QCOMPARE(Items(*List(*dialog_, "IDC_UART_BAUD")), bauds);
    QCOMPARE(Items(*List(*dialog_, "IDC_PORT_BAUD")), bauds);
    QCOMPARE(Items(*List(*dialog_, "IDC_BAND")), (QStringList{"800MHz", "1.4GHz", "2.4GHz"}));
    QCOMPARE(Items(*List(*dialog_, "IDC_BANDWIDTH")), (QStringList{"3M", "5M", "10M", "20M"}));
    QCOMPARE(Items(*List(*dialog_, "IDC_MODE")), (QStringList{"Tx", "Repeater"}));
    QCOMPARE(List(*dialog_, "IDC_FIXED_FREQ")->count(), 0);
    for (const char* name : {"IDC_POWER", "IDC_UART_BAUD", "IDC_PORT_BAUD", "IDC_BAND",
                             "IDC_BANDWIDTH", "IDC_MODE", "IDC_FIXED_FREQ"}) {
      QCOMPARE(List(*dialog_, name)->currentIndex(), -1);
    }
    for (QComboBox* list : dialog_->findChildren<QComboBox*>()) QVERIFY(!list->isEditable());
  }

  void controlStylesFollowTheTemplate() {
    for (QPushButton* button : dialog_->findChildren<QPushButton*>()) QVERIFY(button->isFlat());
    auto* log = qobject_cast<QPlainTextEdit*>(Child(*dialog_, "IDC_LOG"));
    QCOMPARE(log->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(log->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(!log->isReadOnly());
    QVERIFY(qobject_cast<QLineEdit*>(Child(*dialog_, "IDC_CODE"))->maxLength() >= 32767);
  }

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
    QCOMPARE(clear.right() + 1, px(326, unitX));
    QCOMPARE(clear.bottom() + 1, px(211, unitY));
    // A drop-down list keeps its position and width; its height is the closed box's.
    const QRect power = Child(*dialog_, "IDC_POWER")->geometry();
    QCOMPARE(power.topLeft(), QPoint(px(53, unitX), px(235, unitY)));
    QCOMPARE(power.width(), px(105, unitX) - px(53, unitX));
  }

  void dialogFontIsSongTypefaceOrTheDefaultFamilyAtNinePoints() {
    const QString song = QString::fromUtf8("\xe5\xae\x8b\xe4\xbd\x93");
    QCOMPARE(dialog_->font().pointSize(), 9);
    const QString expectedFamily =
        QFontDatabase::hasFamily(song) ? song : QGuiApplication::font().family();
    QCOMPARE(dialog_->font().family(), expectedFamily);
    QCOMPARE(Child(*dialog_, "IDC_READ")->font().pointSize(), 9);
  }

  void windowHasCaptionIconMinimiseBoxAndFixedSize() {
    QCOMPARE(dialog_->windowTitle(), QStringLiteral("Tolvane Assistant (V1.2)"));
    QVERIFY(!dialog_->windowIcon().isNull());
    QCOMPARE(dialog_->windowIcon().pixmap(32, 32).size(), QSize(32, 32));
    const Qt::WindowFlags flags = dialog_->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowSystemMenuHint);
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
      Child(*dialog_, name)->setEnabled(true);
    }
    dialog_->core().EnableParamControls(false);
    for (const char* name : kParamGroup) QVERIFY2(!Child(*dialog_, name)->isEnabled(), name);
    for (const char* name : {"IDC_CODE", "IDC_MODE", "IDC_FIXED_FREQ"}) {
      QVERIFY2(!Child(*dialog_, name)->isEnabled(), name);
    }
  }

  void theThreeOptionPairsAreIndependent() {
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
    QVERIFY(QTest::qWaitForWindowActive(dialog_));
    dialog_->core().EnableParamControls(true);
    WarningCatcher catcher;
    Child(*dialog_, "IDC_SET_BAND")->setFocus();
    dialog_->ops().EnableWindow(IDC_SET_BAND, false);
    QWidget* keys = QApplication::focusWidget();
    QVERIFY(keys != nullptr);
    QTest::keyClick(keys, Qt::Key_Space);
    QVERIFY2(catcher.seen().empty(), qPrintable(keys->objectName()));
    QVERIFY(dialog_->isVisible());
  }

  void enterOutsideTheLogPullsAndEndsTheDialog() {
    Child(*dialog_, "IDC_CODE")->setEnabled(true);
    Child(*dialog_, "IDC_CODE")->setFocus();
    QTest::keyClicks(Child(*dialog_, "IDC_CODE"), "654321");
    QTest::keyClick(Child(*dialog_, "IDC_CODE"), Qt::Key_Return);
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(dialog_->result(), int(QDialog::Accepted));
    QCOMPARE(BoundTextsOf(*ctx_).code, std::string("654321"));
  }

  void enterInTheLogInsertsALineBreak() {
    QWidget* log = Child(*dialog_, "IDC_LOG");
    log->setFocus();
    QTest::keyClicks(log, "12");
    QTest::keyClick(log, Qt::Key_Return);
    QTest::keyClicks(log, "3");
    QVERIFY(dialog_->isVisible());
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
        return;
      }
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* about = dynamic_cast<CAboutDlg*>(window);
        if (about == nullptr || !about->isVisible()) continue;
        aboutTitle = about->windowTitle();
        for (QLabel* label : about->findChildren<QLabel*>()) {
          if (!label->pixmap().isNull()) {
            aboutHasIcon = label->pixmap().size() == QSize(32, 32);
          } else {
            aboutLabels << label->text();
          }
        }
        qobject_cast<QPushButton*>(about->Control(kIdOk))->click();
      }
    });
    driver.start(5);
    // Right-click on the dialog's background, between the port row and the log.
    const QPoint background =
        Child(*dialog_, "IDC_PARAM_GROUP")->geometry().topLeft() + QPoint(2, 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, background, dialog_->mapToGlobal(background));
    QApplication::sendEvent(dialog_, &event);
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
    const PortInfo plain{1, "/dev/ttyS0", "", "", ""};
    QCOMPARE(PortToolTip(plain), QStringLiteral("Device: /dev/ttyS0"));
  }

  void aboutBoxFollowsItsTemplate() {
    CAboutDlg about;
    QCOMPARE(about.controls().controls.size(), size_t{4});
    auto* ok = qobject_cast<QPushButton*>(about.Control(kIdOk));
    QVERIFY(ok != nullptr);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(ok->isDefault());
    QCOMPARE(about.font().pointSize(), 9);
    const QFontMetricsF metrics(about.font());
    const double unitX = metrics.horizontalAdvance(QStringLiteral(
                             "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                         208.0;
    QCOMPARE(about.width(), qRound(235 * unitX));
    about.show();
    QTest::keyClick(&about, Qt::Key_Return);
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), int(QDialog::Accepted));
  }

 private:
  std::unique_ptr<PortlessDialog> fresh_;
  LinkContext* ctx_ = nullptr;
  CAssistantDlg* dialog_ = nullptr;
};

QTEST_MAIN(DialogTemplateTest)
#include "DialogTemplateTest.moc"
