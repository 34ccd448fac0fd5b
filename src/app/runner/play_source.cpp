// The runner's play read whole: from a link, checked against the data it is to be played on
// before anything is played, or from a script's lines.
#include "app/runner/play_source.h"

#include "app/play_link.h"
#include "app/runner/script_input.h"
#include "platform/regular_file.h"

PlaySource ReadLinkPlay(const std::string& argument, const std::string& dataDir) {
  PlaySource play;
  std::string text;
  if (argument.find("#play=") != std::string::npos) {
    text = argument;
  } else if (argument != "-") {
    // A link is a line of at most its payload's bound and a little more.
    const FileRead read = ReadRegularFile(argument, kMaxLinkPayloadChars + 4096);
    if (read.status != FileReadStatus::Read || read.longer || !IsPlayLink(read.bytes)) return play;
    text = read.bytes;
  } else {
    return play;
  }
  DecodedPlayLink link = DecodePlayLinkFor(text, dataDir);
  play.whole = true;
  play.problem = std::move(link.problem);
  play.script = std::move(link.script);
  return play;
}

PlaySource ReadWholeScript(const std::string& argument) {
  PlaySource play;
  ScriptStream stream;
  if (!stream.Open(argument, play.problem)) return play;
  std::string line;
  int number = 0;
  for (;;) {
    switch (stream.NextLine(line, number, play.problem)) {
      case ScriptRead::Line: play.script += line + "\n"; continue;
      case ScriptRead::End: play.whole = true; return play;
      case ScriptRead::Problem: return play;
    }
  }
}
