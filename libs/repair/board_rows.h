#pragma once
// A board's parts, pins and nails as the shared layer reads them (the repair
// list's resolver, the repair record, the failure counts), whichever viewer's
// board holds them. A viewer's own records derive from these rows and add
// what only that viewer needs (window positions, marks), so its tables are
// read where they are, never copied. Sides are "(T)" and "(B)".
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace kerrow::repair {

struct PartRow {
  std::string Name;
  std::string Side;
  float MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
};

struct PinRow {
  std::string PartName;
  std::string Side;
  std::string PinName;
  std::string NetName;
  float X = 0, Y = 0;
  std::int32_t PinNumber = 0;
  std::int32_t NailNumber = 0;  // 0 when no nail probes the pin
};

struct NailRow {
  std::string NetName;
  std::string Side;
  float X = 0, Y = 0;
  std::int32_t NailNumber = 0;
};

// One table of a viewer's records, each seen as its shared row: the records'
// own size steps from one row to the next.
template <class Row>
class RowTable {
 public:
  RowTable() = default;
  template <class Record>
  explicit RowTable(const Record* records)
      : first_(reinterpret_cast<const unsigned char*>(static_cast<const Row*>(records))),
        stride_(sizeof(Record)) {
    static_assert(std::is_base_of_v<Row, Record>, "a board's records derive from the shared rows");
  }
  const Row& operator[](std::size_t i) const {
    return *reinterpret_cast<const Row*>(first_ + i * stride_);
  }

 private:
  const unsigned char* first_ = nullptr;
  std::size_t stride_ = sizeof(Row);
};

// The rows of whichever board is open. Rows are read, never kept: nothing
// built from them holds a pointer into them.
struct BoardRows {
  RowTable<PartRow> Parts;
  RowTable<PinRow> Pins;
  RowTable<NailRow> Nails;
  std::int32_t PartCount = 0, PinCount = 0, NailCount = 0;
};

// A number per row of the open board (records naming each part, pin and
// nail row); rows past a vector's end count 0.
struct RowCounts {
  std::vector<std::int32_t> Parts;
  std::vector<std::int32_t> Pins;
  std::vector<std::int32_t> Nails;
};

}  // namespace kerrow::repair
