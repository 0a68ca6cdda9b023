#include "ui/Bindings.h"

#include <QComboBox>
#include <QLineEdit>

#include "model/ContextLock.h"
#include "model/LinkContext.h"

namespace tolvane {
namespace {

QString FromBytes(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

Bindings::Bindings(LinkContext& ctx, QPlainTextEdit& log, QLineEdit& code, QComboBox& fixedFreq)
    : ctx_(ctx), log_(ctx, log), code_(code), fixedFreq_(fixedFreq) {}

void Bindings::Push() {
  log_.Push();
  QString code;
  QString selection;
  {
    ContextLock hold(ctx_.mutex);
    code = FromBytes(ctx_.codeText);
    selection = FromBytes(ctx_.fixedFreqSel);
  }
  PushCode(code);
  PushFixedFreqSel(selection);
}

void Bindings::PushCode(const QString& code) {
  if (code_.text() != code) code_.setText(code);
}

void Bindings::PushFixedFreqSel(const QString& selection) {
  if (selection.isEmpty()) return;
  for (int i = 0; i < fixedFreq_.count(); ++i) {
    if (fixedFreq_.itemText(i).startsWith(selection, Qt::CaseInsensitive)) {
      fixedFreq_.setCurrentIndex(i);
      return;
    }
  }
}

void Bindings::Pull() {
  log_.Pull();
  const std::string code = code_.text().toLatin1().toStdString();
  const std::string selection = fixedFreq_.currentIndex() < 0
                                    ? std::string()
                                    : fixedFreq_.currentText().toLatin1().toStdString();
  ContextLock hold(ctx_.mutex);
  ctx_.codeText = code;
  ctx_.fixedFreqSel = selection;
}

}  // namespace tolvane
