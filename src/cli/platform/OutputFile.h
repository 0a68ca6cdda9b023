#pragma once

#include <memory>
#include <string>
#include <string_view>

// The files a command writes: traces and profiles. No path is ever deleted or replaced unless
// a regular file is there.
namespace tolvane::cli {

enum class FileSecrecy {
  // Opened as any tool opens a file it writes: a link is followed, a device or a named pipe
  // is written in place, a regular file is emptied first; a new file may be read by others.
  Plain,
  // May hold the encryption code: only a regular file (or nothing) at the path is replaced,
  // atomically, by a new file only its owner may open (0600; on Windows a security descriptor
  // that lets in the owner alone). It lives without a name until it is complete, so no copy
  // of the code survives a kill under another name; where the system cannot make a file
  // without a name, a temporary one left by a killed run is removed by the next.
  MayHoldCode,
};

// Why `path` may not be written as `secrecy` asks, naming what is there ("out.json is a
// symbolic link: ..."); empty when it may.
std::string RefusedOutputPath(const std::string& path, FileSecrecy secrecy);

// A file written as a command goes.
class OutputFile {
 public:
  OutputFile();
  ~OutputFile();  // an open file is closed; one that may hold the code is then discarded
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // False with `error` ("cannot write <path>: <why>", or why the path is refused).
  bool Open(const std::string& path, FileSecrecy secrecy, std::string& error);
  bool isOpen() const;
  // Writes all of `text`; false once a write has failed.
  bool Write(std::string_view text);
  // Flushes the file to the disk, puts it in place and closes it; false with `error`.
  bool Close(std::string& error);

  struct State;  // the platform's

 private:
  std::unique_ptr<State> state_;
};

// Writes `text` to `path` whole. False with `error` on failure.
bool WriteWholeFile(const std::string& path, std::string_view text, FileSecrecy secrecy,
                    std::string& error);

}  // namespace tolvane::cli
