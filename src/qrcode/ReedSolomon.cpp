#include "qrcode/ReedSolomon.h"

#include <array>
#include <cstddef>

namespace {

struct Field {
    std::array<uint8_t, 512> exp{};
    std::array<int, 256> log{};
    Field() {
        int x = 1;
        for (int i = 0; i < 255; ++i) {
            exp[i] = static_cast<uint8_t>(x);
            log[x] = i;
            x <<= 1;
            if (x & 0x100)
                x ^= 0x11D;
        }
        // Doubled so that exp[log a + log b] needs no modulo.
        for (int i = 255; i < 512; ++i)
            exp[i] = exp[i - 255];
    }
};

const Field& field() {
    static const Field f;
    return f;
}

} // namespace

uint8_t ReedSolomon::multiply(uint8_t a, uint8_t b) {
    if (a == 0 || b == 0)
        return 0;
    const Field& f = field();
    return f.exp[f.log[a] + f.log[b]];
}

const std::vector<uint8_t>& ReedSolomon::generator(int degree) {
    // Every degree a symbol can ask for (at most 30) is built once, up front.
    static const std::vector<std::vector<uint8_t>> table = [] {
        std::vector<std::vector<uint8_t>> all;
        // poly holds coefficients highest power first, including the leading 1.
        std::vector<uint8_t> poly{1};
        for (int d = 0; d <= maxDegree; ++d) {
            all.emplace_back(poly.begin() + 1, poly.end());
            const uint8_t root = field().exp[d];
            std::vector<uint8_t> next(poly.size() + 1, 0);
            for (std::size_t j = 0; j < poly.size(); ++j) {
                next[j] ^= poly[j];
                next[j + 1] ^= multiply(poly[j], root);
            }
            poly.swap(next);
        }
        return all;
    }();
    return table.at(degree);
}

std::vector<uint8_t> ReedSolomon::remainder(const uint8_t* data, int length, int degree) {
    const std::vector<uint8_t>& gen = generator(degree);
    std::vector<uint8_t> rem(degree, 0);
    for (int i = 0; i < length; ++i) {
        const uint8_t factor = data[i] ^ rem[0];
        rem.erase(rem.begin());
        rem.push_back(0);
        for (int j = 0; j < degree; ++j)
            rem[j] ^= multiply(gen[j], factor);
    }
    return rem;
}
