#pragma once
// Runs a built program with arguments and collects its exit code, standard
// output and standard error.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kerrow::test {

struct ToolRun {
  int Exit = -1;  // -1 when the program did not end normally (a crash)
  std::string Out;
  std::string Err;
};

inline std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

inline ToolRun RunTool(const std::string& program, const std::vector<std::string>& args) {
  static int counter = 0;
  const auto base = std::filesystem::temp_directory_path() /
                    ("kerrow-run-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
  const std::string out = base.string() + ".out";
  const std::string err = base.string() + ".err";
  std::string command = ShellQuote(program);
  for (const std::string& arg : args) command += " " + ShellQuote(arg);
  command += " </dev/null >" + ShellQuote(out) + " 2>" + ShellQuote(err);
  const int status = std::system(command.c_str());
  ToolRun run;
  // The shell reports a program killed by a signal as 128 + the signal.
  if (status != -1 && WIFEXITED(status) && WEXITSTATUS(status) < 128) {
    run.Exit = WEXITSTATUS(status);
  }
  const auto slurp = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  run.Out = slurp(out);
  run.Err = slurp(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

}  // namespace kerrow::test
