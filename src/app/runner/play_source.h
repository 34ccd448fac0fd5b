// Where the runner's play comes from when it is not streamed: a play link given on the command
// line or held by a file, or a script read whole for the options that play it twice (--gif) or
// do not play it (--link).
#pragma once

#include <string>

struct PlaySource {
  bool whole = false;   // `script` holds the whole play (a link's, or one read whole)
  std::string script;   // the key script to play
  std::string problem;  // empty when it can be played; else one line on why not
};

// The link `argument` is or names, for the data in `dataDir`: an argument holding "#play=" is
// a link and never opened as a file; a regular file whose text is a link is read as that link.
// A link made on other data is refused, naming both fingerprints. Not `whole` otherwise.
PlaySource ReadLinkPlay(const std::string& argument, const std::string& dataDir);
// The whole script `argument` names (a file, a pipe, standard input for "-"), a line at a time.
PlaySource ReadWholeScript(const std::string& argument);
