/*
 * Each result is built before `hold` goes out of scope, so it is a consistent copy, though the
 * context may since have changed.
 */
#include "ContextReaders.h"

#include "model/ContextLock.h"

namespace tolvane::testing {

BoundTexts BoundTextsOf(const LinkContext& ctx) {
  ContextLock hold(ctx.mutex);
  return {ctx.codeText, ctx.fixedFreqSel};
}

bool HoldsPort(const LinkContext& ctx) {
  ContextLock hold(ctx.mutex);
  return ctx.hPort != nullptr;
}

int PortCount(const LinkContext& ctx) {
  ContextLock hold(ctx.mutex);
  return ctx.portCount();
}

}  // namespace tolvane::testing
