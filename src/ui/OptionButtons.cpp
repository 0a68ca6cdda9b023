#include "ui/OptionButtons.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace tolvane {

void SetOptionChecked(QAbstractButton& button, bool checked) {
  // An exclusive group refuses to uncheck its checked button and unchecks the partner of
  // a newly checked one; both only make sense for clicks.
  QButtonGroup* group = button.group();
  const bool exclusive = group != nullptr && group->exclusive();
  if (exclusive) group->setExclusive(false);
  button.setChecked(checked);
  if (exclusive) group->setExclusive(true);
}

}  // namespace tolvane
