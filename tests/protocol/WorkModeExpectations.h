#pragma once

#include <gtest/gtest.h>

#include "FakeDialog.h"
#include "model/ControlIds.h"

namespace tolvane {

// A unit without working modes: every working-mode control cleared and locked.
inline void ExpectWorkModeLockedOut(const FakeDialog& dialog) {
  EXPECT_EQ(dialog.Selection(IDC_MODE), -1);
  EXPECT_FALSE(dialog.Checked(IDC_P2P));
  EXPECT_FALSE(dialog.Checked(IDC_REPEATER));
  for (int id : {IDC_MODE, IDC_P2P, IDC_REPEATER, IDC_WORK_MODE_GROUP, IDC_MODE_LABEL, IDC_SET_MODE,
                 IDC_GET_MODE}) {
    EXPECT_FALSE(dialog.Enabled(id)) << "control " << id;
  }
}

}  // namespace tolvane
