#pragma once
// krwtool's commands. Each returns the process exit code and writes its own
// one-line error to stderr; args are the words after the command name.
#include <string>
#include <vector>

namespace kerrow {
struct KerrowState;
}
namespace kerrowr4 {
struct BrdParseResult;
}

namespace krwtool {

using Args = std::vector<std::string>;

int KrwEncode(const Args& args);
int KrwDecode(const Args& args);
int KrwCheck(const Args& args);
int KrwDump(const Args& args);
int KrwRender(const Args& args);
int BrdDump(const Args& args);
int RepairList(const Args& args);
int BrdRender(const Args& args);
int RecordCommand(const Args& args);
// Draws the failure map of the board file's design, read from database,
// over the state's picture; empty, or what went wrong.
std::string DrawFailureMapFrom(kerrow::KerrowState& state, const std::string& boardPath,
                               const std::string& database);
// Boards from CAD data (GenCAD, IPC-D-356).
int CadImport(const Args& args);
int CadDump(const Args& args);
int Simulate(const Args& args);

// Writes "krwtool: TEXT" to stderr and returns code, for `return Fail(...)`.
int Fail(const std::string& text, int code = 1);

// True when path can be read and is a .krw board file; otherwise says on
// stderr why not, naming the command.
bool ReadKrwFile(const char* command, const std::string& path);

// One line on stderr for each section a .brd file ends inside of, as the
// window's memo tells it: "krwtool: COMMAND: PATH: File ends early in ...".
void TellEndsEarly(const char* command, const std::string& path,
                   const kerrowr4::BrdParseResult& parsed);

}  // namespace krwtool
