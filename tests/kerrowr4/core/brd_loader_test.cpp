// The .brd reader: sections, check number, counts, names, and robustness.
#include "brd_loader.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>

#include "brd_test_util.h"
#include "brd_writer.h"

using namespace kerrowr4;
using r4test::WithCheck;

namespace {

// The check as the file format defines it, computed independently: the sum
// modulo 2^32 read as a signed number.
std::int32_t ReferenceCheck(std::int64_t w, std::int64_t h, std::int64_t n, std::int64_t x0,
                            std::int64_t y0) {
  const std::int64_t sum = w * 'D' + h * 'A' + n * 'X' + (x0 + y0) * ('U' + 'R');
  const std::uint64_t low = static_cast<std::uint64_t>(sum) & 0xFFFFFFFFu;
  return low >= 0x80000000u
             ? static_cast<std::int32_t>(static_cast<std::int64_t>(low) - (std::int64_t{1} << 32))
             : static_cast<std::int32_t>(low);
}

struct LoaderCase {
  const char* name;
  std::string text;
  bool accepted;
  int outline, nets, pins, parts, nails;
};

}  // namespace

TEST(BrdLoader, CheckWeightsAreTheLettersOfDAXUR) {
  EXPECT_EQ(kCheckWeights[0], 68u);
  EXPECT_EQ(kCheckWeights[1], 65u);
  EXPECT_EQ(kCheckWeights[2], 88u);
  EXPECT_EQ(kCheckWeights[3], 85u);
  EXPECT_EQ(kCheckWeights[4], 82u);
  EXPECT_EQ(ComputeCheck(1000, 800, 4, 0, 0), 1000 * 68 + 800 * 65 + 4 * 88);
  EXPECT_EQ(ComputeCheck(0, 0, 1, 10, 20), 88 + 30 * 167);
}

TEST(BrdLoader, CheckWrapsInThirtyTwoBits) {
  struct {
    std::int32_t w, h, n, x0, y0;
  } cases[] = {{2000000000, 2000000000, 7, 2000000000, 2000000000},
               {-2147483647 - 1, -2147483647 - 1, -1, -2147483647 - 1, -1},
               {2147483647, 1, 2147483647, 2147483647, 2147483647},
               {123456789, 987654321, 1000, -5, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w);
    EXPECT_EQ(ComputeCheck(c.w, c.h, c.n, c.x0, c.y0), ReferenceCheck(c.w, c.h, c.n, c.x0, c.y0));
  }
  // A large board whose sum overflows is accepted when the stored number is
  // the wrapped sum.
  const std::int32_t wrapped = ReferenceCheck(2000000000, 1500000000, 1, 2000000000, 7);
  const std::string text =
      std::to_string(wrapped) + "\nBRDOUT: 1 2000000000 1500000000\n2000000000 7\n";
  EXPECT_TRUE(ParseBrd(text).Accepted);
  EXPECT_EQ(ParseBrd(text).ExpectedCheck, wrapped);
}

TEST(BrdLoader, SectionTable) {
  const std::string outline = "BRDOUT: 2 100 50\n0 0\n100 50\n";
  auto board = [&](const std::string& rest) { return WithCheck(100, 50, 2, 0, 0, outline + rest); };
  const std::string nets = "NETS: 2\n1 A\n2 B\n";
  const std::string pins = "PINS: 2\n1 1 1 1\n2 2 2 1\n";
  const std::string parts = "PARTS: 1\nU1 0 0 5 5 0 1\n";
  const std::string nails = "NAILS: 1\n1 1 1 1 1\n";
  const LoaderCase cases[] = {
      {"usual order", board(nets + pins + parts + nails), true, 2, 2, 2, 1, 1},
      {"parts before pins and nets", board(parts + nails + pins + nets), true, 2, 2, 2, 1, 1},
      {"nets last", board(pins + parts + nails + nets), true, 2, 2, 2, 1, 1},
      {"nails before parts are never read", board(nets + pins + nails + parts), true, 2, 2, 2, 1,
       0},
      {"no parts, no nails", board(nets + pins + nails), true, 2, 2, 2, 0, 0},
      {"glued keyword is no keyword", board(nets + "PINS:2\n1 1 1 1\n2 2 2 1\n" + parts + nails),
       true, 2, 2, 0, 1, 1},
      {"keyword inside a longer word", board("XNETS: 1\n1 A\nNETS:x 1 1 B\n" + pins), true, 2, 0, 2,
       0, 0},
      {"count larger than what follows", board("PINS: 2000000000\n1 1 1 1\n2 2 2 1"), true, 2, 0, 2,
       0, 0},
      {"negative count", board("PINS: -3\n1 1 1 1\n"), true, 2, 0, 0, 0, 0},
      {"malformed number ends the section", board("PINS: 3\n1 1 1 1\n2 x 2 1\n3 3 3 1\n"), true, 2,
       0, 1, 0, 0},
      {"missing count", board("PINS: \n"), true, 2, 0, 0, 0, 0},
      {"check mismatch", "12345\n" + outline + nets + pins + parts + nails, false, 2, 0, 0, 0, 0},
      {"no outline checks with zeros", "0\n" + nets + pins, true, 0, 2, 2, 0, 0},
      {"no outline, nonzero check", "5\n" + nets + pins, false, 0, 0, 0, 0, 0},
      {"first word not a number", "BRDOUT: 0 0 0\n" + nets, true, 0, 2, 0, 0, 0},
      // Without any section keyword the zeros passed the check: no board.
      {"empty file", "", false, 0, 0, 0, 0, 0},
      {"text without keywords", "0\nhello world\n", false, 0, 0, 0, 0, 0},
      {"a nails keyword alone is a section, though never read", "0\nNAILS: 1\n1 1 1 1 1\n", true, 0,
       0, 0, 0, 0},
      {"tabs, carriage returns, form feeds",
       WithCheck(100, 50, 2, 0, 0, "BRDOUT:\t2\r\n100\v50\f0 0\r\n100 50\r\nNETS:\t1\r\n1\tA\r\n"),
       true, 2, 1, 0, 0, 0},
  };
  for (const LoaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    const BrdParseResult r = ParseBrd(c.text);
    EXPECT_EQ(r.Accepted, c.accepted);
    EXPECT_EQ(r.Board.OutlineCount(), c.outline);
    EXPECT_EQ(r.Board.NetCount(), c.nets);
    EXPECT_EQ(r.Board.PinCount(), c.pins);
    EXPECT_EQ(r.Board.PartCount(), c.parts);
    EXPECT_EQ(r.Board.NailCount(), c.nails);
  }
}

TEST(BrdLoader, ReadsEveryField) {
  const BrdParseResult r = ParseBrd(r4test::SmallBoard());
  ASSERT_TRUE(r.Accepted);
  const BrdBoard& b = r.Board;
  EXPECT_EQ(b.FileWidth, 1000);
  EXPECT_EQ(b.FileHeight, 800);
  EXPECT_EQ(b.BoardWidth, 1000);
  EXPECT_EQ(b.BoardHeight, 800);
  EXPECT_EQ(b.CheckNumber, r.ExpectedCheck);
  EXPECT_EQ(b.Outline[2].X, 1000);
  EXPECT_EQ(b.Outline[2].Y, 800);
  EXPECT_EQ(b.NetNames[0], "");
  EXPECT_EQ(b.NetNames[3], "SIG");
  EXPECT_EQ(b.Pins[5].X, 800);
  EXPECT_EQ(b.Pins[5].Y, 700);
  EXPECT_EQ(b.Pins[5].Net, 2);
  EXPECT_EQ(b.Pins[5].Side, 0);
  EXPECT_FALSE(b.Pins[5].Selected);
  EXPECT_EQ(b.Pins[5].Mark, 0);
  EXPECT_EQ(b.Parts[1].Name, "R2");
  EXPECT_EQ(b.Parts[1].X1, 480);
  EXPECT_EQ(b.Parts[1].Y2, 520);
  EXPECT_EQ(b.Parts[1].FirstPin, 3);
  EXPECT_EQ(b.Parts[1].Side, 2);
  EXPECT_EQ(b.Nails[2].Number, 7);
  EXPECT_EQ(b.Nails[2].X, 300);
  EXPECT_EQ(b.Nails[2].Net, 3);
  EXPECT_EQ(b.Nails[2].Side, 1);
  EXPECT_EQ(PartOfPin(b, 4).Part, 1);
}

TEST(BrdLoader, NetsAreNumberedByPosition) {
  const std::string text = WithCheck(0, 0, 0, 0, 0,
                                     "BRDOUT: 0 0 0\nNETS: 3\n5 FIRST\n9 SECOND\n12 THIRD\n"
                                     "PINS: 1\n0 0 2 1\n");
  const BrdParseResult r = ParseBrd(text);
  ASSERT_TRUE(r.Accepted);
  ASSERT_EQ(r.Board.NetCount(), 3);
  EXPECT_EQ(NetName(r.Board, 1), "FIRST");
  EXPECT_EQ(NetName(r.Board, 2), "SECOND");
  EXPECT_EQ(NetName(r.Board, 3), "THIRD");
  EXPECT_EQ(NetName(r.Board, r.Board.Pins[0].Net), "SECOND");
  EXPECT_EQ(NetName(r.Board, 0), "");
  EXPECT_EQ(NetName(r.Board, 4), "");
  EXPECT_EQ(NetName(r.Board, -1), "");
}

TEST(BrdLoader, CheckUsesTheOutlineHeaderCount) {
  // Header promises 3 points, one follows: the check still uses n = 3.
  const std::string text = WithCheck(10, 20, 3, 4, 5, "BRDOUT: 3 10 20\n4 5\n");
  const BrdParseResult r = ParseBrd(text);
  EXPECT_TRUE(r.Accepted);
  EXPECT_EQ(r.OutlineHeaderCount, 3);
  EXPECT_EQ(r.Board.OutlineCount(), 1);
  // n = 0: the first point plays no part.
  EXPECT_TRUE(ParseBrd(WithCheck(10, 20, 0, 0, 0, "BRDOUT: 0 10 20\n")).Accepted);
}

TEST(BrdLoader, RejectedFileKeepsOnlyWhatCameBeforeTheCheck) {
  const std::string text = "1\nBRDOUT: 1 10 20\n3 4\nNETS: 1\n1 A\nPINS: 1\n1 1 1 1\n";
  const BrdParseResult r = ParseBrd(text);
  EXPECT_FALSE(r.Accepted);
  EXPECT_EQ(r.Board.CheckNumber, 1);
  EXPECT_EQ(r.ExpectedCheck, ComputeCheck(10, 20, 1, 3, 4));
  EXPECT_EQ(r.Board.OutlineCount(), 1);
  EXPECT_EQ(r.Board.NetCount(), 0);
  EXPECT_EQ(r.Board.PinCount(), 0);
}

TEST(BrdLoader, LongNamesAreKeptWhole) {
  const std::string part(300, 'P');
  const std::string net(500, 'N');
  const std::string text = WithCheck(0, 0, 0, 0, 0,
                                     "BRDOUT: 0 0 0\nNETS: 1\n1 " + net +
                                         "\nPINS: 1\n1 1 1 1\n"
                                         "PARTS: 1\n" +
                                         part + " 0 0 1 1 0 1\n");
  const BrdParseResult r = ParseBrd(text);
  ASSERT_EQ(r.Board.PartCount(), 1);
  EXPECT_EQ(r.Board.Parts[0].Name, part);
  EXPECT_EQ(NetName(r.Board, 1), net);
}

TEST(BrdLoader, NumbersAreStrictDecimalInt32) {
  const std::string head = WithCheck(0, 0, 0, 0, 0, "BRDOUT: 0 0 0\nPINS: 6\n");
  const BrdParseResult r =
      ParseBrd(head + "+5 -7 2147483647 -2147483648\n1 2 3 1\n2147483648 0 0 1\n9 9 9 9\n");
  ASSERT_EQ(r.Board.PinCount(), 2);
  EXPECT_EQ(r.Board.Pins[0].X, 5);
  EXPECT_EQ(r.Board.Pins[0].Y, -7);
  EXPECT_EQ(r.Board.Pins[0].Net, 2147483647);
  EXPECT_EQ(r.Board.Pins[0].Side, -2147483647 - 1);
}

TEST(BrdLoader, WriterRoundTrip) {
  const BrdBoard made = MakeSyntheticBoard({300, 60, 40, 30, 12000, 9000, 7});
  const BrdParseResult r = ParseBrd(WriteBrd(made));
  ASSERT_TRUE(r.Accepted);
  EXPECT_EQ(r.Board.PinCount(), 300);
  EXPECT_EQ(r.Board.PartCount(), 60);
  EXPECT_EQ(r.Board.NailCount(), 40);
  EXPECT_EQ(r.Board.NetCount(), 30);
  EXPECT_EQ(r.Board.Parts[59].Name, made.Parts[59].Name);
  EXPECT_EQ(r.Board.Pins[299].Net, made.Pins[299].Net);
  EXPECT_EQ(r.Board.Nails[39].X, made.Nails[39].X);
  EXPECT_EQ(WriteBrd(r.Board), WriteBrd(made));
}

TEST(BrdLoader, EveryTruncatedPrefixIsSafe) {
  const std::string texts[] = {r4test::SmallBoard(),
                               WriteBrd(MakeSyntheticBoard({120, 30, 20, 10, 5000, 4000, 3}))};
  for (const std::string& text : texts) {
    for (std::size_t n = 0; n <= text.size(); ++n) {
      // A copy of exactly n bytes, so a reader overrun is seen by the sanitizer.
      const std::string prefix = text.substr(0, n);
      const BrdParseResult r = ParseBrd(prefix);
      if (!r.Accepted) {
        EXPECT_TRUE(r.Board.Pins.empty());
      }
      EXPECT_GE(r.Board.NetCount(), 0);
      for (const BrdPin& pin : r.Board.Pins) EXPECT_FALSE(pin.Selected);
    }
  }
}

TEST(BrdLoader, ConFilePathStaysBesideTheBoard) {
  const struct {
    const char* board;
    const char* con;
  } cases[] = {
      {"/boards/main.brd", "/boards/main.con"},
      {"/boards/MAIN.BRD", "/boards/MAIN.con"},
      {"/boards/main.Brd", "/boards/main.con"},
      {"/boards/main", "/boards/main.con"},
      {"/boards/x.brd/ab", "/boards/x.brd/ab.con"},
      {"/b/ab", "/b/ab.con"},
      {"a", "a.con"},
      {"", ".con"},
      {".brd", ".con"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.board);
    EXPECT_EQ(ConFilePath(c.board), c.con);
  }
}

TEST(BrdLoader, ConValues) {
  EXPECT_EQ(ParseConValue("50"), 50);
  EXPECT_EQ(ParseConValue("  7\n"), 7);
  EXPECT_EQ(ParseConValue("-3"), -3);
  EXPECT_EQ(ParseConValue("12abc"), 12);
  EXPECT_EQ(ParseConValue("99999999999"), 2147483647);
  EXPECT_EQ(ParseConValue("abc"), std::nullopt);
  EXPECT_EQ(ParseConValue(""), std::nullopt);
  EXPECT_EQ(ParseConValue("-"), std::nullopt);
  const struct {
    std::int32_t stored, used;
  } sizes[] = {{2, 2}, {10, 10}, {11, 10}, {50, 10}, {1, 2}, {0, 2}, {-5, 2}, {5, 5}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.stored);
    EXPECT_EQ(OpeningDefaultSize(s.stored), s.used);
  }
}

TEST(BrdLoader, ConValueOfEveryPrefixIsSafe) {
  const std::string text = "  -2147483649999 ";
  for (std::size_t n = 0; n <= text.size(); ++n) {
    const std::string prefix = text.substr(0, n);
    const std::optional<std::int32_t> v = ParseConValue(prefix);
    if (v) {
      EXPECT_LE(*v, 0);
    }
  }
}

TEST(BrdLoader, ReadsTheSameUnderACommaDecimalLocale) {
  // The reader must not go through the C library's locale-dependent number
  // conversions; a German locale writes 1234,5 and groups digits.
  const BrdParseResult before = ParseBrd(r4test::SmallBoard());
  const char* previous = std::setlocale(LC_ALL, nullptr);
  const std::string saved = previous ? previous : "C";
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE"))
    GTEST_SKIP() << "no German locale installed";
  const BrdParseResult after = ParseBrd(r4test::SmallBoard());
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_TRUE(after.Accepted);
  EXPECT_EQ(WriteBrd(after.Board), WriteBrd(before.Board));
  EXPECT_EQ(ParseConValue("50"), 50);
}
