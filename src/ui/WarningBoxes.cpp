#include "ui/WarningBoxes.h"

#include <QMessageBox>
#include <algorithm>

namespace tolvane {
namespace {

QString FromBytes(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

WarningBoxes::WarningBoxes(QWidget& owner) : owner_(owner) {}

void WarningBoxes::Show(std::string_view text, std::string_view caption) {
  if (closed_) return;
  QMessageBox box(QMessageBox::Warning, FromBytes(caption), FromBytes(text), QMessageBox::Ok,
                  &owner_);
  QPointer<QMessageBox> tracked(&box);
  open_.push_back(tracked);
  box.exec();
  open_.erase(std::remove(open_.begin(), open_.end(), tracked), open_.end());
}

void WarningBoxes::CloseAll() {
  closed_ = true;
  for (const QPointer<QMessageBox>& box : open_) {
    if (box) box->done(QMessageBox::Ok);
  }
}

}  // namespace tolvane
