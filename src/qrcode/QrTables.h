#pragma once

#include <vector>

// Fixed figures of the QR Code symbology (Model 2). Levels are numbered as the
// encoder's Eclevel: 0 = L, 1 = M, 2 = Q, 3 = H. Modes: 0 numeric,
// 1 alphanumeric, 2 8-bit byte, 3 Kanji.
namespace qrtables {

constexpr int minVersion = 1;
constexpr int maxVersion = 40;

int moduleCount(int version);
// Data plus error-correction codewords of a symbol (the same for every level).
int totalCodewords(int version);
int blockCount(int version, int level);
int ecCodewordsPerBlock(int version, int level);
int dataCodewords(int version, int level);
// Bits of the character count indicator.
int countIndicatorBits(int version, int mode);
// Row/column centres of the alignment patterns; empty for version 1.
const std::vector<int>& alignmentCentres(int version);

} // namespace qrtables
