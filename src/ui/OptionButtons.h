#pragma once

class QAbstractButton;

namespace tolvane {

// Sets one option button without touching the others of its pair: a program may check or
// uncheck each button on its own, so both of a pair can end up unchecked.
void SetOptionChecked(QAbstractButton& button, bool checked);

}  // namespace tolvane
