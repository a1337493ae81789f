#pragma once
// A small complete board as plain text, shared by the reader tests.
namespace kerrow::test {

inline constexpr const char* kSampleBoard =
    "Kerrow board test\n"
    "<<format.asc>>\n"
    "X Y Radius\n"
    "0 0 0\n"
    "100.5 0 0\n"
    "100.5 80.25 2\n"
    "0 80.25 0\n"
    "<<nails.asc>>\n"
    "Nail X Y Type Grid Side Probe Net\n"
    "$1 10 10 1 A1 (T) #5 GND\n"
    "$2 20.5 10 1 A2 (B) #6 VCC\n"
    "$12 30 40.75 1 A3 (T) #7 GND\n"
    "end of nails\n"
    "<<pins.asc>>\n"
    "Part Pin Name X Y Layer Net Nails\n"
    "Part U1 (T)\n"
    "1 1 10 10 0 GND 1,12\n"
    "2 2 12 10 0 VCC 2\n"
    "3 3 12 14 0 N1 0\n"
    "Part R1 (B)\n"
    "1 1 50 20 0 N1 0\n"
    "2 2 54 21 0 GND 0,12\n";

}  // namespace kerrow::test
