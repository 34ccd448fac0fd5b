// The key-script language the headless runner plays and the window and the page record: each
// line that is neither empty nor a '#' comment is one batch of blank-separated tokens, each a
// key ("up", "m", "char:13", "scan:59"), a snapshot ("snap:NAME") or a wait ("idle:N").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

using ScriptBatch = std::vector<std::string>;

// The tokens of one script line (a '\r' before its end is dropped), or nothing for an empty
// line, one of blanks alone, or a comment.
std::optional<ScriptBatch> LineBatch(std::string_view line);

// The key string a token queues ("up" -> "\0H", "m" -> "m", "char:13", "scan:59"), or nothing
// when the token is not a key (a snap: token, or a typo, which the runner reports).
std::optional<std::string> KeyForToken(std::string_view token);
// The token that queues `key` (the reverse of KeyForToken), as the recorders write it.
std::string TokenForKey(std::string_view key);
// N of an "idle:N" token: the line's keys wait until the game has found the keyboard empty N
// times since the previous line was taken (a recorded play's timing). Nothing for other tokens.
std::optional<int> IdleCount(std::string_view token);
// The snapshot name of a "snap:NAME" token (letters, digits, '_' and '-'), or nothing.
std::optional<std::string> SnapName(std::string_view token);
// True for a key, snap: or idle: token.
bool IsScriptToken(std::string_view token);

// The line a recorder writes for `key`, taken after `emptyPolls` empty polls: "idle:N TOKEN\n".
std::string RecordedKeyLine(long emptyPolls, std::string_view key);
