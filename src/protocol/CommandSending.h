#pragma once

#include <string_view>

#include "model/LinkContext.h"
#include "model/ThreadSafety.h"

// How commands go out on the wire, and the two that frame every exchange: entering and
// leaving configuration mode. Every command is sent with exactly its own characters: no line
// ending and no terminating zero. The requests' own commands are in the request table
// (RequestTable.h).
namespace tolvane {

inline constexpr std::string_view kEnterConfigCommand = "+++";
inline constexpr std::string_view kExitConfigCommand = "ATE";
// What the module answers them: entered (or "ERROR" when it already was), and left.
inline constexpr std::string_view kEnteredConfigAnswer = "Enter Config Mode";
inline constexpr std::string_view kAlreadyInConfigAnswer = "ERROR";
inline constexpr std::string_view kLeftConfigAnswer = "Exit Config Mode";

// Writes `bytes` to the port if it is still open. The caller holds ctx.mutex, so the test of
// portOpen and the write form one hold and a port closed meanwhile is never written.
void SendCommandLocked(LinkContext& ctx, std::string_view bytes) TOLVANE_REQUIRES(ctx.mutex);

// The same, taking the lock for the write.
void SendCommand(LinkContext& ctx, std::string_view bytes) TOLVANE_EXCLUDES(ctx.mutex);

}  // namespace tolvane
