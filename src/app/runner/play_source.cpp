// The runner's play, from a script or a link; a link is checked against the data it is to be
// played on before anything is played.
#include "app/runner/play_source.h"

#include "app/play_link.h"
#include "app/runner/script_input.h"

PlaySource ReadPlay(const std::string& argument, const std::string& dataDir) {
  PlaySource play;
  std::string text;
  if (argument.find("#play=") != std::string::npos) {
    text = argument;
  } else if (!ReadScriptFile(argument, text, play.problem)) {
    return play;
  }
  if (!IsPlayLink(text)) {
    play.script = std::move(text);
    return play;
  }
  DecodedPlayLink link = DecodePlayLinkFor(text, dataDir);
  play.problem = std::move(link.problem);
  play.script = std::move(link.script);
  return play;
}
