// The ODB++ reader: a small job written for these tests, packed at run time
// into each container; the ways a hostile or damaged job is refused; the
// real KiCad jobs and the cross-check with the same board's GenCAD export
// where the shared data folder exists.
#include "odb_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "cad_import.h"
#include "cad_source.h"
#include "krw_from_cad.h"
#include "odb_pack.h"

namespace kerrow::odb {
namespace {

using cad::CadBoard;
using Kind = PackedMember::Kind;

const char* const kMatrix = R"(STEP {
    COL=1
    NAME=PCB
}

LAYER {
    ROW=1
    CONTEXT=BOARD
    TYPE=COMPONENT
    NAME=COMP_+_TOP
    POLARITY=POSITIVE
}

LAYER {
    ROW=2
    CONTEXT=BOARD
    TYPE=SIGNAL
    NAME=TOP
    POLARITY=POSITIVE
}

LAYER {
    ROW=3
    CONTEXT=BOARD
    TYPE=COMPONENT
    NAME=COMP_+_BOT
    POLARITY=POSITIVE
}
)";

const char* const kEda = R"(HDR test
UNITS=MM
#NET 0
NET $NONE$
SNT TOP T 0 0
#NET 1
NET GND ;;ID=1
SNT TOP T 0 0
NET VCC
NET SIG 1
PKG R0603 1.6 -1 -0.5 1 0.5;
PIN 1 S -0.8 0 0 E U
PIN 2 S 0.8 0 0 E U
PKG TESTPAD 0 -0.5 -0.5 0.5 0.5;
PIN 1 S 0 0 0 E U
PKG DIP2 2.54 -2 -1 2 1;
PIN 1 T -1.27 0 0 E U
PIN 2 T 1.27 0 0 E U
)";

const char* const kTop = R"(UNITS=MM
#
@0 .comp_mount_type
# CMP 0
CMP 0 10.0 -20.0 0 N R1 res ;0=1
PRP Value '10k'
TOP 0 9.2 -20.0 0 N 1 0 1
TOP 1 10.8 -20.0 0 N 2 0 2
# CMP 1
CMP 1 30.0 -25.0 0 N TP7 testpad
TOP 0 30.0 -25.0 0 N 3 0 1
# CMP 2
CMP 2 50.0 -30.0 0 N J1 header
TOP 0 48.73 -30.0 0 N 1 1 A
TOP 1 51.27 -30.0 0 N 0 0 B
)";

// The bottom side in inches, by its own line, against misc/info's MM.
const char* const kBottom = R"(UNITS=INCH
CMP 0 1.0 -1.0 0 M C5 cap
TOP 0 0.9 -1.0 0 M 2 0 1
TOP 1 1.1 -1.0 0 M 1 0 2
)";

// A 60 x 40 mm rectangle whose top right corner is a quarter circle.
const char* const kProfile = R"(UNITS=MM
#
S P 0
OB 0 0 I
OS 60 0
OS 60 30
OC 50 40 50 30 N
OS 0 40
OS 0 0
OE
SE
)";

std::vector<PackedMember> JobMembers(const std::string& top = "job/") {
  return {
      {top, "", Kind::Folder},
      {top + "matrix/matrix", kMatrix},
      {top + "misc/info", "JOB_NAME=test\nUNITS=MM\n"},
      {top + "steps/pcb/eda/data", kEda},
      {top + "steps/pcb/layers/comp_+_top/components", kTop},
      {top + "steps/pcb/layers/comp_+_bot/components", kBottom},
      {top + "steps/pcb/profile", kProfile},
      {top + "steps/pcb/layers/top/features", "UNITS=MM\n#\nF 0\n"},
  };
}

std::vector<PackedMember> With(std::vector<PackedMember> members, const std::string& path,
                               const std::string& bytes) {
  for (PackedMember& m : members) {
    if (m.Path == path) {
      m.Bytes = bytes;
      return members;
    }
  }
  members.push_back({path, bytes});
  return members;
}

std::vector<PackedMember> Without(std::vector<PackedMember> members, const std::string& path) {
  members.erase(std::remove_if(members.begin(), members.end(),
                               [&](const PackedMember& m) { return m.Path == path; }),
                members.end());
  return members;
}

// Reads an archive that must be good.
CadBoard MustRead(const std::string& archive, const std::string& step = "") {
  OdbOptions options;
  options.Step = step;
  CadBoard board;
  std::string problem;
  EXPECT_TRUE(ReadCadBytes(archive, options, board, problem)) << problem;
  return board;
}

// The reason an archive is refused ("" when it is read).
std::string Refusal(const std::string& archive, const OdbOptions& options = {}) {
  CadBoard board;
  board.Format = "untouched";
  std::string problem;
  if (ReadCadBytes(archive, options, board, problem)) return "";
  EXPECT_EQ(board.Format, "untouched") << "a refused job changed the board";
  return problem;
}

const cad::CadPart* Part(const CadBoard& board, const std::string& name) {
  for (const cad::CadPart& p : board.Parts)
    if (p.Name == name) return &p;
  return nullptr;
}

TEST(OdbReader, ReadsPartsPinsNetsSidesAndOutline) {
  const CadBoard board = MustRead(PackArchive(JobMembers(), PackFormat::TarGz));
  EXPECT_EQ(board.Format, "ODB++");
  ASSERT_EQ(board.Parts.size(), 4u);
  const cad::CadPart* r1 = Part(board, "R1");
  ASSERT_NE(r1, nullptr);
  EXPECT_TRUE(r1->Top);
  ASSERT_EQ(r1->Pins.size(), 2u);
  EXPECT_EQ(r1->Pins[0].Name, "1");
  EXPECT_EQ(board.NetName(r1->Pins[0].Net), "GND");
  EXPECT_EQ(board.NetName(r1->Pins[1].Net), "VCC");
  EXPECT_DOUBLE_EQ(r1->Pins[0].X, 9.2);
  EXPECT_DOUBLE_EQ(r1->Pins[0].Y, -20.0);
  EXPECT_FALSE(r1->Pins[0].ThroughHole);
  // Blanks in a net name become '_'; $NONE$ is no net; a drilled package pin
  // makes a through-hole pin.
  const cad::CadPart* tp = Part(board, "TP7");
  ASSERT_NE(tp, nullptr);
  EXPECT_EQ(board.NetName(tp->Pins[0].Net), "SIG_1");
  const cad::CadPart* j1 = Part(board, "J1");
  ASSERT_NE(j1, nullptr);
  EXPECT_EQ(j1->Pins[0].Name, "A");
  EXPECT_TRUE(j1->Pins[0].ThroughHole);
  EXPECT_EQ(j1->Pins[1].Net, cad::kNoNetId);
  // The bottom file's own INCH line wins over misc/info's MM.
  const cad::CadPart* c5 = Part(board, "C5");
  ASSERT_NE(c5, nullptr);
  EXPECT_FALSE(c5->Top);
  EXPECT_NEAR(c5->Pins[0].X, 0.9 * 25.4, 1e-9);
  EXPECT_NEAR(c5->Pins[0].Y, -25.4, 1e-9);
  EXPECT_EQ(board.NetName(c5->Pins[0].Net), "VCC");

  // The profile closes on its first point; the quarter circle is chords of
  // at most 10 degrees lying on the circle.
  ASSERT_GE(board.Outline.size(), 9u + 5u);
  EXPECT_DOUBLE_EQ(board.Outline.front().X, board.Outline.back().X);
  EXPECT_DOUBLE_EQ(board.Outline.front().Y, board.Outline.back().Y);
  int onArc = 0;
  for (const cad::CadPoint& p : board.Outline) {
    if (p.X > 50 && p.Y > 30) {
      ++onArc;
      EXPECT_NEAR(std::hypot(p.X - 50, p.Y - 30), 10, 1e-9);
    }
  }
  EXPECT_GE(onArc, 8);

  // The test-point part gives the board's only nail.
  ASSERT_EQ(board.Nails.size(), 1u);
  EXPECT_EQ(board.Nails[0].Number, 1);
  EXPECT_EQ(board.NetName(board.Nails[0].Net), "SIG_1");
  EXPECT_TRUE(board.Nails[0].Top);
  EXPECT_TRUE(board.Warnings.empty());
}

TEST(OdbReader, ProposesProbesFromDrilledPadsBeforeOtherPads) {
  CadBoard board = MustRead(PackArchive(JobMembers(), PackFormat::TarGz));
  EXPECT_EQ(cad::ProposeProbes(board), 2);  // GND and VCC; SIG 1 has its test point
  for (const cad::CadNail& nail : board.Nails) {
    if (board.NetName(nail.Net) != "GND") continue;
    // J1's drilled pin A wins over R1's surface pad, and is probed from below.
    EXPECT_DOUBLE_EQ(nail.X, 48.73);
    EXPECT_FALSE(nail.Top);
  }
  EXPECT_TRUE(cad::CapacityProblem(board).empty());
  std::string text, problem;
  EXPECT_TRUE(cad::WriteKrwText(board, text, problem)) << problem;
  EXPECT_NE(text.find("Kerrow board made from the ODB++ file"), std::string::npos);
}

TEST(OdbReader, EveryContainerGivesTheSameBoard) {
  const CadBoard expected = MustRead(PackArchive(JobMembers(), PackFormat::TarGz));
  struct Case {
    const char* What;
    std::string Archive;
  };
  std::vector<PackedMember> gz = Without(JobMembers(), "job/steps/pcb/eda/data");
  gz.push_back({"job/steps/pcb/eda/data.gz", GzipBytes(kEda)});
  const Case cases[] = {
      {"tar", PackArchive(JobMembers(), PackFormat::Tar)},
      {"zip", PackArchive(JobMembers(), PackFormat::Zip)},
      {"no top folder", PackArchive(JobMembers(""), PackFormat::TarGz)},
      {"upper-case folder names", PackArchive(JobMembers("JOB/"), PackFormat::TarGz)},
      {"a gzip-compressed member", PackArchive(gz, PackFormat::TarGz)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(DetectCadBytes(c.Archive), CadKind::OdbArchive);
    const CadBoard board = MustRead(c.Archive);
    ASSERT_EQ(board.Parts.size(), expected.Parts.size());
    EXPECT_EQ(board.PinCount(), expected.PinCount());
    EXPECT_EQ(board.NetCount(), expected.NetCount());
  }
}

TEST(OdbReader, UnpackedFolderReadsAsItsArchive) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kerrow_odb_folder_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  for (const PackedMember& m : JobMembers()) {
    const std::filesystem::path p = dir / m.Path;
    if (m.Type == Kind::Folder) {
      std::filesystem::create_directories(p);
      continue;
    }
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << m.Bytes;
  }
  // The folder holding the job's top and the top itself.
  for (const std::filesystem::path& at : {dir, dir / "job"}) {
    SCOPED_TRACE(at.string());
    EXPECT_TRUE(IsOdbFolder(at.string()));
    CadBoard board;
    std::string problem;
    ASSERT_TRUE(ReadOdbFolderBoard(at.string(), {}, board, problem)) << problem;
    EXPECT_EQ(board.PinCount(), 7u);
  }
  // A link where the members are looked for is refused.
  std::filesystem::remove(dir / "job/steps/pcb/eda/data");
  std::filesystem::create_symlink("/etc/hostname", dir / "job/steps/pcb/eda/data");
  CadBoard board;
  std::string problem;
  EXPECT_FALSE(ReadOdbFolderBoard(dir.string(), {}, board, problem));
  EXPECT_NE(problem.find("job/steps/pcb/eda/data"), std::string::npos) << problem;
  EXPECT_NE(problem.find("link"), std::string::npos) << problem;
  std::filesystem::remove_all(dir);
}

TEST(OdbReader, ChoosesTheStep) {
  const std::string twoSteps = std::string("STEP {\nCOL=2\nNAME=PANEL\n}\n") + kMatrix;
  const std::string noPcb = "STEP {\nCOL=1\nNAME=ARRAY\n}\nSTEP {\nCOL=2\nNAME=SINGLE\n}\n" +
                            std::string(kMatrix).substr(std::string(kMatrix).find("LAYER"));
  auto job = [](const std::string& matrix, const std::string& stepDir) {
    std::vector<PackedMember> m = With(JobMembers(), "job/matrix/matrix", matrix);
    for (PackedMember& p : m)
      if (p.Path.find("steps/pcb/") != std::string::npos)
        p.Path.replace(p.Path.find("steps/pcb/"), 10, "steps/" + stepDir + "/");
    return PackArchive(m, PackFormat::TarGz);
  };
  // pcb wins over a step before it in the matrix.
  EXPECT_EQ(MustRead(job(twoSteps, "pcb")).PinCount(), 7u);
  EXPECT_EQ(OdbStepsOf(job(twoSteps, "pcb")), (std::vector<std::string>{"PCB", "PANEL"}));
  // Without pcb the matrix's first step, and --step chooses another.
  EXPECT_EQ(MustRead(job(noPcb, "array")).PinCount(), 7u);
  EXPECT_EQ(MustRead(job(noPcb, "single"), "single").PinCount(), 7u);
  OdbOptions other;
  other.Step = "nosuch";
  const std::string refused = Refusal(job(noPcb, "array"), other);
  EXPECT_NE(refused.find("no step 'nosuch' (its steps: ARRAY, SINGLE)"), std::string::npos)
      << refused;
}

TEST(OdbReader, UnitsComeFromTheFileThenMiscInfoThenInches) {
  const std::string topNoUnits = std::string(kTop).substr(9);  // "UNITS=MM\n" off
  {
    // misc/info in inches reaches a file without its own line.
    const CadBoard board = MustRead(PackArchive(
        With(With(JobMembers(), "job/steps/pcb/layers/comp_+_top/components", topNoUnits),
             "job/misc/info", "UNITS=INCH\n"),
        PackFormat::TarGz));
    EXPECT_NEAR(Part(board, "R1")->Pins[0].X, 9.2 * 25.4, 1e-9);
    EXPECT_TRUE(board.Warnings.empty());
  }
  {
    // Neither: inches, with a warning.
    const CadBoard board = MustRead(PackArchive(
        Without(With(JobMembers(), "job/steps/pcb/layers/comp_+_top/components", topNoUnits),
                "job/misc/info"),
        PackFormat::TarGz));
    EXPECT_NEAR(Part(board, "R1")->Pins[0].X, 9.2 * 25.4, 1e-9);
    ASSERT_FALSE(board.Warnings.empty());
    EXPECT_NE(board.Warnings.back().find("inches"), std::string::npos);
  }
}

TEST(OdbReader, RefusesBadJobsNamingTheMember) {
  std::string cutShort = PackArchive(JobMembers(), PackFormat::Tar);
  cutShort.resize(cutShort.size() / 2);
  std::string damaged = PackArchive(JobMembers(), PackFormat::TarGz);
  for (std::size_t i = damaged.size() / 3; i < damaged.size() / 3 + 40; ++i) damaged[i] ^= 0x5A;
  std::vector<PackedMember> symlink = JobMembers();
  symlink.push_back({"job/steps/pcb/layers/comp_+_top/components2", "/etc/passwd", Kind::Symlink});
  std::vector<PackedMember> hardlink = JobMembers();
  hardlink.push_back({"job/input/x", "job/misc/info", Kind::Hardlink});
  const std::string noComponentLayer =
      "STEP {\nCOL=1\nNAME=PCB\n}\nLAYER {\nROW=1\nCONTEXT=BOARD\nTYPE=SIGNAL\nNAME=TOP\n}\n";
  struct Case {
    const char* What;
    std::string Archive;
    std::vector<std::string> Said;
  };
  const Case cases[] = {
      {"cut short", cutShort, {"cut short"}},
      {"damaged", damaged, {"damaged"}},
      {"climbs out",
       PackArchive(With(JobMembers(), "job/../../etc/evil", "x"), PackFormat::Tar),
       {"job/../../etc/evil", "leaves the job"}},
      {"absolute",
       PackArchive(With(JobMembers(), "/tmp/evil", "x"), PackFormat::Tar),
       {"/tmp/evil", "leaves the job"}},
      {"symlink", PackArchive(symlink, PackFormat::TarGz), {"components2", "link"}},
      {"hard link", PackArchive(hardlink, PackFormat::TarGz), {"job/input/x", "link"}},
      {"no matrix",
       PackArchive(Without(JobMembers(), "job/matrix/matrix"), PackFormat::TarGz),
       {"matrix/matrix", "not an ODB++ job"}},
      {"no component layer",
       PackArchive(With(JobMembers(), "job/matrix/matrix", noComponentLayer), PackFormat::TarGz),
       {"job/matrix/matrix", "no component layer"}},
      {"no components file",
       PackArchive(Without(Without(JobMembers(), "job/steps/pcb/layers/comp_+_top/components"),
                           "job/steps/pcb/layers/comp_+_bot/components"),
                   PackFormat::TarGz),
       {"job/steps/pcb/layers/comp_+_top/components", "no components file"}},
      {"no eda/data",
       PackArchive(Without(JobMembers(), "job/steps/pcb/eda/data"), PackFormat::TarGz),
       {"job/steps/pcb/eda/data", "nets"}},
      {"unknown units",
       PackArchive(
           With(JobMembers(), "job/steps/pcb/layers/comp_+_bot/components", "# x\nUNITS=CUBIT\n"),
           PackFormat::TarGz),
       {"job/steps/pcb/layers/comp_+_bot/components line 2", "unknown units 'CUBIT'"}},
      {"damaged record",
       PackArchive(With(JobMembers(), "job/steps/pcb/layers/comp_+_top/components",
                        "UNITS=MM\nCMP 0 1 2 0 N R9 x\nTOP 0 x y 0 N 1 0 1\n"),
                   PackFormat::TarGz),
       {"job/steps/pcb/layers/comp_+_top/components line 3", "TOP record"}},
      {"binary member",
       PackArchive(
           With(JobMembers(), "job/steps/pcb/eda/data", std::string("NET A\n\x01\x02\n", 10)),
           PackFormat::TarGz),
       {"job/steps/pcb/eda/data line 2", "binary"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string said = Refusal(c.Archive);
    ASSERT_FALSE(said.empty());
    for (const std::string& s : c.Said) EXPECT_NE(said.find(s), std::string::npos) << said;
  }
}

TEST(OdbReader, StopsAnArchiveThatExpandsPastTheBound) {
  const std::string zeros(3 << 20, '\0');
  OdbOptions small;
  small.Limits.MemberBytes = 1 << 20;
  small.Limits.ExpandedBytes = 2 << 20;
  // A kept member past its bound, a skipped one past the archive's, and a
  // compressed member that expands past it.
  std::vector<PackedMember> inner = JobMembers();
  inner.push_back({"job/steps/pcb/layers/comp_+_bot/components.gz", GzipBytes(zeros)});
  inner = Without(inner, "job/steps/pcb/layers/comp_+_bot/components");
  const std::string cases[] = {
      PackArchive(With(JobMembers(), "job/steps/pcb/eda/data", zeros), PackFormat::TarGz),
      PackArchive(With(JobMembers(), "job/fonts/standard", zeros), PackFormat::TarGz),
      PackArchive(inner, PackFormat::TarGz),
  };
  for (const std::string& archive : cases) {
    ASSERT_LT(archive.size(), 100000u);  // a bomb: small packed, large expanded
    const std::string said = Refusal(archive, small);
    EXPECT_NE(said.find("expands past"), std::string::npos) << said;
    EXPECT_NE(said.find("reading stopped"), std::string::npos) << said;
  }
  // The default bound leaves the same archive alone.
  EXPECT_EQ(Refusal(cases[1]), "");
}

TEST(OdbReader, NoPrefixOfAJobCrashesTheReader) {
  const std::string archive = PackArchive(JobMembers(), PackFormat::TarGz);
  for (std::size_t n = 0; n < archive.size(); n += 7) {
    CadBoard board;
    std::string problem;
    ReadCadBytes(std::string_view(archive).substr(0, n), {}, board, problem);
  }
  // Every prefix of each text member, packed whole.
  for (const PackedMember& m : JobMembers()) {
    if (m.Type != Kind::File) continue;
    for (std::size_t n = 0; n < m.Bytes.size(); n += 3) {
      CadBoard board;
      std::string problem;
      ReadCadBytes(PackArchive(With(JobMembers(), m.Path, m.Bytes.substr(0, n)), PackFormat::Tar),
                   {}, board, problem);
    }
  }
}

TEST(OdbReader, DetectsFormatsFromContent) {
  EXPECT_EQ(DetectCadBytes("$HEADER\nGENCAD 1.4\n$ENDHEADER\n"), CadKind::GenCad);
  EXPECT_EQ(DetectCadBytes(PackArchive({{"readme.txt", "hello"}}, PackFormat::TarGz)),
            CadKind::None);
  EXPECT_EQ(DetectCadBytes("plain words\n"), CadKind::None);
  // A board file with a tar's magic word in the place by chance is no
  // archive: the header's checksum must hold too.
  std::string chance(1024, 'x');
  chance.replace(257, 5, "ustar");
  EXPECT_FALSE(LooksLikeArchive(chance));
  EXPECT_TRUE(LooksLikeArchive(PackArchive({{"a", "b"}}, PackFormat::Tar)));
  EXPECT_EQ(DetectCadBytes(""), CadKind::None);
}

// The shared folder of real jobs, where it exists.
std::string SharedData() {
  const char* root = std::getenv("KERROW_SHARED_DATA");
  if (!root || !std::filesystem::is_directory(root)) return {};
  return root;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(OdbRealJobs, KiCadJobsOpenWithEveryPinOnItsPart) {
  const std::string data = SharedData();
  if (data.empty()) GTEST_SKIP() << "no shared data folder here";
  int jobs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(data + "/odb")) {
    if (entry.path().extension() != ".tgz") continue;
    SCOPED_TRACE(entry.path().string());
    ++jobs;
    const CadBoard board = MustRead(ReadWhole(entry.path().string()));
    EXPECT_GT(board.Parts.size(), 10u);
    EXPECT_GE(board.Outline.size(), 5u);
    EXPECT_TRUE(cad::CapacityProblem(board).empty());
    // Each pin lies near its part's place (within the largest connector).
    for (const cad::CadPart& part : board.Parts)
      for (const cad::CadPin& pin : part.Pins)
        EXPECT_LT(std::hypot(pin.X - part.X, pin.Y - part.Y), 120.0)
            << part.Name << "." << pin.Name;
  }
  EXPECT_GE(jobs, 1);
}

TEST(OdbRealJobs, VideoBoardMatchesItsGenCadExport) {
  const std::string data = SharedData();
  if (data.empty()) GTEST_SKIP() << "no shared data folder here";
  const CadBoard odb = MustRead(ReadWhole(data + "/odb/video-odb.tgz"));
  CadBoard gencad;
  cad::CadError error;
  ASSERT_TRUE(cad::ReadCadBoard(ReadWhole(data + "/cad/kicad-video.cad"), gencad, error))
      << error.What;

  // A pin shares a net when its net holds another pin; exporters name
  // unconnected pads' nets differently (or not at all).
  auto shared = [](const CadBoard& board) {
    std::map<std::int32_t, int> count;
    for (const cad::CadPart& part : board.Parts)
      for (const cad::CadPin& pin : part.Pins) ++count[pin.Net];
    return count;
  };
  const std::map<std::int32_t, int> odbCount = shared(odb), genCount = shared(gencad);
  std::map<std::int32_t, std::int32_t> netOdbToGen, netGenToOdb;
  std::size_t compared = 0;
  for (const cad::CadPart& g : gencad.Parts) {
    const cad::CadPart* o = Part(odb, g.Name);
    if (!o) {
      ADD_FAILURE() << g.Name << " is not in the ODB++ job";
      continue;
    }
    EXPECT_EQ(o->Pins.size(), g.Pins.size()) << g.Name;
    EXPECT_EQ(o->Top, g.Top) << g.Name;
    auto at = [&](const cad::CadPin& gp) -> const cad::CadPin* {
      for (const cad::CadPin& candidate : o->Pins)
        if (std::fabs(candidate.X - (gp.X + 40.9)) < 0.01 &&
            std::fabs(candidate.Y - (gp.Y - 173.1)) < 0.01)
          return &candidate;
      return nullptr;
    };
    for (const cad::CadPin& gp : g.Pins) {
      // Every pin's place, up to the two exports' origins.
      const cad::CadPin* placed = at(gp);
      if (!placed) {
        ADD_FAILURE() << g.Name << "." << gp.Name << " has no ODB++ pin at its place";
        continue;
      }
      ++compared;
      // KiCad names unnamed pads "none" in GenCAD and "PADn" in ODB++.
      if (gp.Name.rfind("none", 0) == 0) continue;
      // A pad name used twice in a part stays so in ODB++; GenCAD makes
      // the repeats "2_0", "2_1": such pins are matched by their place.
      std::string name = gp.Name;
      int named = 0;
      const cad::CadPin* op = nullptr;
      for (int round = 0; round < 2 && named == 0; ++round) {
        for (const cad::CadPin& candidate : o->Pins) {
          if (candidate.Name != name) continue;
          op = &candidate;
          ++named;
        }
        if (named == 0 && name.find('_') != std::string::npos)
          name = name.substr(0, name.rfind('_'));
      }
      if (named > 1 || name != gp.Name) {
        EXPECT_EQ(placed->Name, name) << g.Name << "." << gp.Name;
        // GenCAD's signals name the first of them only.
        if (name != gp.Name) continue;
        op = placed;
      }
      if (!op) {
        ADD_FAILURE() << g.Name << "." << gp.Name << " is not in the ODB++ job";
        continue;
      }
      // The named pin is the one at the place, on both sides: bottom parts
      // too, whose GenCAD shapes are mirrored about their X axis, then
      // turned.
      EXPECT_NEAR(op->X, gp.X + 40.9, 0.01) << g.Name << "." << gp.Name;
      EXPECT_NEAR(op->Y, gp.Y - 173.1, 0.01) << g.Name << "." << gp.Name;
      // Drilled in the one where drilled in the other: GenCAD tells it by
      // the drill of the pin's padstack.
      EXPECT_EQ(op->ThroughHole, gp.ThroughHole) << g.Name << "." << gp.Name;
      const bool odbAlone = op->Net == cad::kNoNetId || odbCount.at(op->Net) == 1;
      const bool genAlone = gp.Net == cad::kNoNetId || genCount.at(gp.Net) == 1;
      EXPECT_EQ(odbAlone, genAlone) << g.Name << "." << gp.Name;
      if (!odbAlone && !genAlone) {
        // Pins share a net in one exactly where they do in the other.
        EXPECT_EQ(netOdbToGen.emplace(op->Net, gp.Net).first->second, gp.Net)
            << g.Name << "." << gp.Name;
        EXPECT_EQ(netGenToOdb.emplace(gp.Net, op->Net).first->second, op->Net)
            << g.Name << "." << gp.Name;
      }
    }
  }
  EXPECT_EQ(odb.Parts.size(), gencad.Parts.size());
  EXPECT_EQ(compared, odb.PinCount());
  EXPECT_GT(netOdbToGen.size(), 300u);
  EXPECT_GT(compared, 2000u);
}

}  // namespace
}  // namespace kerrow::odb
