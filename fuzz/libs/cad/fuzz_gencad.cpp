// The GenCAD reader on the fuzzer's bytes, then the probe rule, the board
// model and the .krw text of what it accepts (fuzz_cad.h).
#include <cstddef>
#include <cstdint>

#include "fuzz_cad.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kerrow::cad::CadBoard board;
  kerrow::cad::CadError error;
  const bool read = kerrow::cad::ReadGenCad(bytes, board, error);
  fuzz::CheckCadReading(read, board, error);
  return 0;
}
