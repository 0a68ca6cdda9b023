// The recording fake keeps the control-operations contract, so what the engine's tests see
// of the dialog is what the real dialogs show.
#include <memory>

#include "ControlContract.h"
#include "FakeDialog.h"

namespace tolvane {
namespace {

class FakeSubject : public contract::ContractSubject {
 public:
  DialogOps& ops() override { return dialog_; }
  bool IsEnabled(int id) override { return dialog_.Enabled(id); }
  std::vector<std::string> Items(int id) override { return dialog_.Items(id); }

 private:
  FakeDialog dialog_;
};

INSTANTIATE_TEST_SUITE_P(FakeDialog, ControlContract,
                         ::testing::ValuesIn(contract::ContractParams(
                             [] { return std::make_unique<FakeSubject>(); })),
                         contract::ContractParamName);

}  // namespace
}  // namespace tolvane
