// The dialog without a screen (the command line's) keeps the control-operations contract, so what
// the engine and the handlers do to it is what they do to the real dialogs.
#include <memory>

#include "ControlContract.h"
#include "dialog/HeadlessDialog.h"

namespace tolvane {
namespace {

class HeadlessSubject : public contract::ContractSubject {
 public:
  DialogOps& ops() override { return dialog_; }
  bool IsEnabled(int id) override { return dialog_.Control(id).enabled; }
  std::vector<std::string> Items(int id) override { return dialog_.Control(id).items; }

 private:
  HeadlessDialog dialog_;
};

INSTANTIATE_TEST_SUITE_P(HeadlessDialog, ControlContract,
                         ::testing::ValuesIn(contract::ContractParams([] {
                           return std::make_unique<HeadlessSubject>();
                         })),
                         contract::ContractParamName);

}  // namespace
}  // namespace tolvane
