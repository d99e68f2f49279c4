#include "qrcode/QrMatrix.h"

#include "qrcode/QrTables.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace {

// Remainder of value (already shifted past the check bits) divided by poly.
uint32_t bchRemainder(uint32_t value, uint32_t poly, int polyDegree) {
    for (int bit = 31; bit >= polyDegree; --bit)
        if (value & (1u << bit))
            value ^= poly << (bit - polyDegree);
    return value;
}

} // namespace

QrMatrix::QrMatrix(int version)
    : version_(version), size_(qrtables::moduleCount(version)),
      modules_(static_cast<std::size_t>(size_ * size_), 0) {
    drawFinder(3, 3);
    drawFinder(size_ - 4, 3);
    drawFinder(3, size_ - 4);

    for (int i = 8; i < size_ - 8; ++i) {
        setFunction(6, i, i % 2 == 0);
        setFunction(i, 6, i % 2 == 0);
    }

    const std::vector<int>& centres = qrtables::alignmentCentres(version);
    const int last = static_cast<int>(centres.size()) - 1;
    for (int i = 0; i <= last; ++i)
        for (int j = 0; j <= last; ++j) {
            // The three corners taken by finder patterns get none.
            if ((i == 0 && j == 0) || (i == 0 && j == last) || (i == last && j == 0))
                continue;
            drawAlignment(centres[i], centres[j]);
        }

    // Reserve the format areas (written per mask later) and the dark module.
    drawFormat(0, 0);
    drawVersion();
}

void QrMatrix::setFunction(int x, int y, bool dark) {
    modules_[index(x, y)] = kFunction | (dark ? kDark : 0);
}

void QrMatrix::drawFinder(int cx, int cy) {
    // 7 x 7 pattern with its one-module light separator, clipped at the edges.
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const int x = cx + dx;
            const int y = cy + dy;
            if (x < 0 || y < 0 || x >= size_ || y >= size_)
                continue;
            const int ring = std::max(std::abs(dx), std::abs(dy));
            setFunction(x, y, ring != 2 && ring != 4);
        }
}

void QrMatrix::drawAlignment(int cx, int cy) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            setFunction(cx + dx, cy + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
}

uint32_t QrMatrix::formatBits(int level, int mask) {
    const uint32_t data = (static_cast<uint32_t>(level ^ 1) << 3) | static_cast<uint32_t>(mask);
    return ((data << 10) | bchRemainder(data << 10, 0x537, 10)) ^ 0x5412;
}

uint32_t QrMatrix::versionBits(int version) {
    const auto v = static_cast<uint32_t>(version);
    return (v << 12) | bchRemainder(v << 12, 0x1F25, 12);
}

void QrMatrix::drawFormat(int level, int mask) {
    const uint32_t bits = formatBits(level, mask);
    auto bit = [bits](int i) { return ((bits >> i) & 1) != 0; };
    // Copy beside the top-left finder: down column 8, then left along row 8,
    // stepping over the timing pattern.
    for (int i = 0; i <= 5; ++i)
        setFunction(8, i, bit(i));
    setFunction(8, 7, bit(6));
    setFunction(8, 8, bit(7));
    setFunction(7, 8, bit(8));
    for (int i = 9; i < 15; ++i)
        setFunction(14 - i, 8, bit(i));
    // Second copy, split between the top-right and bottom-left finders.
    for (int i = 0; i < 8; ++i)
        setFunction(size_ - 1 - i, 8, bit(i));
    for (int i = 8; i < 15; ++i)
        setFunction(8, size_ - 15 + i, bit(i));
    setFunction(8, size_ - 8, true);
}

void QrMatrix::drawVersion() {
    if (version_ < 7)
        return;
    const uint32_t bits = versionBits(version_);
    for (int i = 0; i < 18; ++i) {
        const bool dark = (bits >> i) & 1;
        const int a = size_ - 11 + i % 3;
        const int b = i / 3;
        setFunction(a, b, dark);
        setFunction(b, a, dark);
    }
}

void QrMatrix::placeCodewords(const std::vector<uint8_t>& codewords) {
    const int totalBits = static_cast<int>(codewords.size()) * 8;
    int bitIndex = 0;
    bool upward = true;
    // Two-module columns from the right edge leftwards; column 6 is timing.
    for (int right = size_ - 1; right >= 1; right -= 2) {
        if (right == 6)
            right = 5;
        for (int step = 0; step < size_; ++step) {
            const int y = upward ? size_ - 1 - step : step;
            for (int x = right; x >= right - 1; --x) {
                uint8_t& m = modules_[index(x, y)];
                if (m & kFunction)
                    continue;
                bool dark = false;
                if (bitIndex < totalBits)
                    dark = (codewords[bitIndex / 8] >> (7 - bitIndex % 8)) & 1;
                m = dark ? kDark : 0;
                ++bitIndex;
            }
        }
        upward = !upward;
    }
}

bool QrMatrix::maskCondition(int mask, int i, int j) {
    switch (mask) {
    case 0:
        return (i + j) % 2 == 0;
    case 1:
        return i % 2 == 0;
    case 2:
        return j % 3 == 0;
    case 3:
        return (i + j) % 3 == 0;
    case 4:
        return (i / 2 + j / 3) % 2 == 0;
    case 5:
        return (i * j) % 2 + (i * j) % 3 == 0;
    case 6:
        return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default:
        return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
    }
}

void QrMatrix::applyMask(int mask) {
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
            uint8_t& m = modules_[index(x, y)];
            if (!(m & kFunction) && maskCondition(mask, y, x))
                m ^= kDark;
        }
}

int QrMatrix::finish(int level, int mask, std::vector<int>* scores) {
    if (mask < 0) {
        int best = 0;
        int bestScore = 0;
        if (scores)
            scores->assign(8, 0);
        std::vector<uint8_t> grid(modules_.size());
        for (int m = 0; m < 8; ++m) {
            // Score the masked grid without touching the data modules.
            drawFormat(level, m);
            for (int y = 0; y < size_; ++y)
                for (int x = 0; x < size_; ++x) {
                    const uint8_t cell = modules_[index(x, y)];
                    const bool flip = !(cell & kFunction) && maskCondition(m, y, x);
                    grid[index(x, y)] = (cell & kDark) ^ (flip ? 1 : 0);
                }
            const int score = gridScore(size_, grid);
            if (scores)
                (*scores)[m] = score;
            // Strictly lower only, so a tie keeps the lower pattern number.
            if (m == 0 || score < bestScore) {
                best = m;
                bestScore = score;
            }
        }
        mask = best;
    }
    applyMask(mask);
    drawFormat(level, mask);
    return mask;
}

int QrMatrix::penaltyScore() const {
    std::vector<uint8_t> dark(modules_.size());
    for (std::size_t i = 0; i < modules_.size(); ++i)
        dark[i] = modules_[i] & kDark;
    return gridScore(size_, dark);
}

int QrMatrix::penaltyScore(int size, const std::vector<bool>& dark) {
    return gridScore(size, std::vector<uint8_t>(dark.begin(), dark.end()));
}

// Runs of 5 or more, and dark-light-dark-dark-dark-light-dark with light or
// the edge on both sides, along one line of n modules.
static int lineScore(const uint8_t* line, int n) {
    int score = 0;
    int run = 1;
    for (int k = 1; k <= n; ++k) {
        if (k < n && line[k] == line[k - 1]) {
            ++run;
            continue;
        }
        if (run >= 5)
            score += run - 2;
        run = 1;
    }
    // window holds the last 7 modules, the newest in bit 0.
    unsigned window = 0;
    for (int k = 0; k < n; ++k) {
        window = ((window << 1) | line[k]) & 0x7F;
        if (k >= 6 && window == 0b1011101) {
            const bool beforeLight = k == 6 || !line[k - 7];
            const bool afterLight = k + 1 == n || !line[k + 1];
            if (beforeLight && afterLight)
                score += 40;
        }
    }
    return score;
}

int QrMatrix::gridScore(int n, const std::vector<uint8_t>& dark) {
    int score = 0;
    std::vector<uint8_t> column(n);
    int darkCount = 0;
    for (int i = 0; i < n; ++i) {
        const uint8_t* row = dark.data() + i * n;
        score += lineScore(row, n);
        for (int k = 0; k < n; ++k) {
            column[k] = dark[k * n + i];
            darkCount += row[k];
        }
        score += lineScore(column.data(), n);
    }
    for (int y = 0; y + 1 < n; ++y) {
        const uint8_t* top = dark.data() + y * n;
        const uint8_t* bottom = top + n;
        for (int x = 0; x + 1 < n; ++x)
            if (top[x] == top[x + 1] && top[x] == bottom[x] && top[x] == bottom[x + 1])
                score += 3;
    }
    const int percent = darkCount * 100 / (n * n);
    score += 10 * (std::abs(percent - 50) / 5);
    return score;
}
