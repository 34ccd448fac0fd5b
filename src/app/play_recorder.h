// Writes a play in the window as a script for glimmerbrand-replay while it happens: each key
// the game took, with the number of times the game found the keyboard empty before it.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

// The window program's exit status when the play ended well but its recording could not be
// written whole (no game error uses it).
constexpr int kRecordingIncompleteStatus = 3;

class PlayRecorder {
 public:
  // Takes each piece of the script; false when it could not be written.
  using Sink = std::function<bool(std::string_view)>;
  // Writes the script's heading comment through `sink`, naming `startDirectory` (where the game
  // found its data) for the replay's --data. `onFailure` is called once, at the first piece that
  // could not be written; nothing more is written after it.
  PlayRecorder(Sink sink, const std::string& startDirectory, std::function<void()> onFailure);
  // The same into `out`, which must outlive the recorder, each piece flushed.
  PlayRecorder(std::ostream& out, const std::string& startDirectory);
  // One answer of ReadKey: "" counts an empty poll, a key becomes the line "idle:N TOKEN".
  // Each line is written at once, so a play that ends abruptly is still recorded to its last key.
  void KeyRead(const std::string& key);
  // False once a piece could not be written.
  bool Complete() const { return complete_; }

 private:
  void Write(std::string_view text);

  Sink sink_;
  std::function<void()> onFailure_;
  bool complete_ = true;
  long emptyPolls_ = 0;
};

// The file a play is recorded into: a regular file, opened without waiting (a FIFO or a device
// is refused, never waited on), emptied only when the recording starts, and removed on a failed
// start only when it was made by this run.
class RecordingFile {
 public:
  // Opens `path`; on failure Problem() says why in one line and the file is untouched.
  explicit RecordingFile(const std::string& path);
  ~RecordingFile();
  RecordingFile(const RecordingFile&) = delete;
  RecordingFile& operator=(const RecordingFile&) = delete;

  // Empty when the file is open, else why not ("cannot write --record FILE: it is a FIFO; ...").
  const std::string& Problem() const { return problem_; }
  // Empties the file for the recording; false (with errno) when it cannot be.
  bool Start();
  // Writes `text` whole; false (with errno) when it could not be.
  bool Append(std::string_view text);
  // Syncs and closes the file; false (with errno) when the data may not all have reached it.
  bool Finish();
  // For a start that failed: removes the file if this run made it (and it is still the one
  // there), closes it otherwise.
  void Abandon();

 private:
  std::string path_;
  std::string problem_;
  int fd_ = -1;
  bool made_ = false;
};
