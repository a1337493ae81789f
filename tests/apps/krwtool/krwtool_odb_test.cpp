// krwtool import, dump and render on ODB++ jobs (an archive and its
// unpacked folder, packed here from text members), --step, and a damaged
// job's message naming its member.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "board_file_check.h"
#include "brd_loader.h"
#include "odb_pack.h"
#include "run_tool.h"

namespace kerrow {
namespace {

using odb::PackedMember;
using test::RunTool;
using test::ToolRun;

ToolRun Krwtool(const std::vector<std::string>& args) {
  return RunTool(KRWTOOL_PATH, args);
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::vector<PackedMember> Job(const std::string& components) {
  return {
      {"job/matrix/matrix",
       "STEP {\nCOL=1\nNAME=PANEL\n}\nSTEP {\nCOL=2\nNAME=BOARD\n}\nLAYER {\nROW=1\n"
       "CONTEXT=BOARD\nTYPE=COMPONENT\nNAME=COMP_+_TOP\n}\n"},
      {"job/steps/panel/eda/data", "NET $NONE$\nNET GND\n"},
      {"job/steps/panel/layers/comp_+_top/components",
       "UNITS=MM\nCMP 0 5 5 0 N X1 x\nTOP 0 5 5 0 N 1 0 1\n"},
      {"job/steps/board/eda/data", "UNITS=MM\nNET $NONE$\nNET GND\nNET VCC\n"},
      {"job/steps/board/layers/comp_+_top/components", components},
  };
}

const char* const kComponents =
    "UNITS=MM\nCMP 0 10 -20 0 N R1 r\nTOP 0 9 -20 0 N 1 0 1\nTOP 1 11 -20 0 N 2 0 2\n"
    "CMP 0 30 -25 0 N TP1 tp\nTOP 0 30 -25 0 N 1 0 1\n";

std::string Write(const QTemporaryDir& dir, const std::string& name, const std::string& bytes) {
  const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
  QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return path;
}

TEST(KrwtoolOdb, ImportsAJobToKrwAndBrdChoosingItsStep) {
  QTemporaryDir dir;
  const std::string job =
      Write(dir, "job.tgz", odb::PackArchive(Job(kComponents), odb::PackFormat::TarGz));
  const std::string krw = dir.filePath("job.krw").toStdString();
  // Without pcb the matrix's first step; --step chooses another.
  ToolRun run = Krwtool({"import", job, "-o", krw});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_EQ(run.Out, job + ": ODB++, 1 parts, 1 pins, 1 nets, 0 nails, 5 outline points\n");
  run = Krwtool({"import", job, "-o", krw, "--step", "board"});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_EQ(run.Out, job + ": ODB++, 2 parts, 3 pins, 2 nets, 1 nails, 5 outline points\n");
  EXPECT_TRUE(Contains(run.Err, "no profile")) << run.Err;
  const std::string bytes = kerrowr4::ReadWholeFile(krw).value_or("");
  EXPECT_EQ(ClassifyBoardFile(bytes), BoardFileKind::Krw);

  const std::string brd = dir.filePath("job.brd").toStdString();
  run = Krwtool({"import", job, "-o", brd, "--step", "BOARD", "--probe-every-net"});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  // Its one unprobed net has a single pin: no bed of nails can test it, so no
  // probe is proposed there.
  EXPECT_TRUE(Contains(run.Out, "1 nails (0 of them proposed probes; 1 nets of fewer than two pins get none)"))
      << run.Out;
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(brd)));

  run = Krwtool({"import", job, "-o", krw, "--step", "nosuch"});
  EXPECT_EQ(run.Exit, 1);
  EXPECT_TRUE(Contains(run.Err, "no step 'nosuch' (its steps: PANEL, BOARD)")) << run.Err;
}

TEST(KrwtoolOdb, DumpAndRenderTakeAnArchiveOrAFolder) {
  QTemporaryDir dir;
  const std::string job =
      Write(dir, "job.zip", odb::PackArchive(Job(kComponents), odb::PackFormat::Zip));
  for (const PackedMember& m : Job(kComponents)) Write(dir, "unpacked/" + m.Path, m.Bytes);
  for (const std::string& path : {job, dir.filePath("unpacked").toStdString()}) {
    SCOPED_TRACE(path);
    const ToolRun dump = Krwtool({"dump", path});
    ASSERT_EQ(dump.Exit, 0) << dump.Err;
    EXPECT_TRUE(Contains(dump.Out, "\"PinCount\":1")) << dump.Out.substr(0, 200);
  }
  const std::string png = dir.filePath("j.png").toStdString();
  const ToolRun render = Krwtool({"render", job, "-o", png, "--size", "400x300"});
  ASSERT_EQ(render.Exit, 0) << render.Err;
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(png)));
}

TEST(KrwtoolOdb, ADamagedJobNamesItsMemberAndWritesNothing) {
  QTemporaryDir dir;
  const std::string job =
      Write(dir, "bad.tgz",
            odb::PackArchive(Job("UNITS=MM\nCMP 0 1 1 0 N R1 r\nTOP 0 1 oops 0 N 1 0 1\n"),
                             odb::PackFormat::TarGz));
  const std::string out = dir.filePath("o.krw").toStdString();
  const ToolRun run = Krwtool({"import", job, "-o", out, "--step", "board"});
  EXPECT_EQ(run.Exit, 1);
  EXPECT_TRUE(Contains(run.Err, "bad.tgz: job/steps/board/layers/comp_+_top/components line 3"))
      << run.Err;
  EXPECT_TRUE(Contains(run.Err, "nothing written")) << run.Err;
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(out)));
}

}  // namespace
}  // namespace kerrow
