#pragma once

#include <cstdint>
#include <vector>

// Reed-Solomon error correction over GF(256) with the QR Code field polynomial
// x^8 + x^4 + x^3 + x^2 + 1.
class ReedSolomon {
public:
    static constexpr int maxDegree = 30;

    static uint8_t multiply(uint8_t a, uint8_t b);
    // Coefficients of (x - a^0)(x - a^1)...(x - a^(degree-1)), highest power
    // first, the leading 1 omitted.
    static const std::vector<uint8_t>& generator(int degree);
    // The degree error-correction codewords of one block of data codewords.
    static std::vector<uint8_t> remainder(const uint8_t* data, int length, int degree);
};
