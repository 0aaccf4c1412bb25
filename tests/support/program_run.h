// The project's programs run as their users run them: files of a test's own, and one run of a
// program with what it wrote and how it ended.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// A file of the test's own, removed with it.
class TempFile {
 public:
  explicit TempFile(std::string_view contents = "") {
    std::string pattern = testing::TempDir() + "w97test_XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) ADD_FAILURE() << "no temporary file";
    if (fd >= 0 && !contents.empty()) {
      if (write(fd, contents.data(), contents.size()) != static_cast<ssize_t>(contents.size())) {
        ADD_FAILURE() << "temporary file not written";
      }
    }
    if (fd >= 0) close(fd);
    path_ = pattern;
  }
  ~TempFile() { unlink(path_.c_str()); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& path() const { return path_; }
  std::string Contents() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
  }

 private:
  std::string path_;
};

inline std::string_view BytesOf(const std::vector<uint8_t>& document) {
  return {reinterpret_cast<const char*>(document.data()), document.size()};
}

// How a program ended (-1: it did not exit), and what it wrote to its standard output and error.
struct ProgramRun {
  int status;
  std::string out;
  std::string err;
};

inline std::string Quoted(const std::string& word) { return "'" + word + "'"; }

// Runs the program with the arguments, from the directory when one is given; its standard output
// goes to target when one is given.
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& target = "", const std::string& directory = "") {
  TempFile out;
  TempFile err;
  std::string command = directory.empty() ? "" : "cd " + Quoted(directory) + " && ";
  command += Quoted(program);
  for (const std::string& argument : arguments) command += " " + Quoted(argument);
  command += " >" + Quoted(target.empty() ? out.path() : target) + " 2>" + Quoted(err.path());
  const int raw = system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out.Contents(), err.Contents()};
}
