/*
 * Keeps a list of the open modal boxes, since exec() runs a nested event loop in which another
 * Show or CloseAll can arrive.
 */
#include "ui/WarningBoxes.h"

#include <QMessageBox>
#include <algorithm>

#include "ui/QtText.h"

namespace tolvane {

WarningBoxes::WarningBoxes(QWidget& owner) : owner_(owner) {}

void WarningBoxes::Show(std::string_view text, std::string_view caption) {
  if (closed_) return;
  QMessageBox box(QMessageBox::Warning, qt_text::FromBytes(caption), qt_text::FromBytes(text),
                  QMessageBox::Ok, &owner_);
  QPointer<QMessageBox> tracked(&box);
  open_.push_back(tracked);
  box.exec();
  open_.erase(std::remove(open_.begin(), open_.end(), tracked), open_.end());
}

void WarningBoxes::CloseAll() {
  closed_ = true;
  for (const QPointer<QMessageBox>& box : open_) {
    // Only ends the box's loop; Show erases the entry later, once exec() returns.
    if (box) box->done(QMessageBox::Ok);
  }
}

}  // namespace tolvane
