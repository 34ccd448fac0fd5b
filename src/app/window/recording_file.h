// The window's --record file.
#pragma once

#include <string>
#include <string_view>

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
