// Where the runner's play comes from: a key script (a file, a pipe, standard input), a play
// link given on the command line, or a file holding one.
#pragma once

#include <string>

struct PlaySource {
  std::string script;   // the key script to play
  std::string problem;  // empty when it can be played; else one line on why not
};

// The play `argument` names, for the data in `dataDir`. An argument holding "#play=" is a link
// and never opened as a file; a file whose text is a link is read as that link. A link made on
// other data is refused, naming both fingerprints.
PlaySource ReadPlay(const std::string& argument, const std::string& dataDir);
