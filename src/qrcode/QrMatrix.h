#pragma once

#include <cstdint>
#include <vector>

// The module grid of one symbol: function patterns, codeword placement,
// masking, format and version information, and the mask penalty score.
class QrMatrix {
public:
    explicit QrMatrix(int version);

    int size() const { return size_; }
    int version() const { return version_; }
    bool dark(int x, int y) const { return modules_[index(x, y)] & kDark; }
    bool isFunction(int x, int y) const { return modules_[index(x, y)] & kFunction; }

    // Places the final codeword sequence; remainder bits stay light.
    void placeCodewords(const std::vector<uint8_t>& codewords);
    // Inverts the data modules where the pattern's condition holds; applying
    // the same mask twice restores the grid.
    void applyMask(int mask);
    void drawFormat(int level, int mask);

    // Applies the fixed mask, or with mask -1 the one of lowest penalty (the
    // lower number on a tie), and writes the format information. scores
    // receives the eight penalties when the choice was automatic.
    int finish(int level, int mask, std::vector<int>* scores = nullptr);

    static bool maskCondition(int mask, int row, int column);
    // Penalty of a square grid of modules given row by row (true = dark).
    static int penaltyScore(int size, const std::vector<bool>& dark);
    int penaltyScore() const;

    static uint32_t formatBits(int level, int mask);
    static uint32_t versionBits(int version);

private:
    static constexpr uint8_t kDark = 1;
    static constexpr uint8_t kFunction = 2;

    static int gridScore(int size, const std::vector<uint8_t>& dark);
    int index(int x, int y) const { return y * size_ + x; }
    void setFunction(int x, int y, bool dark);
    void drawFinder(int cx, int cy);
    void drawAlignment(int cx, int cy);
    void drawVersion();

    int version_;
    int size_;
    std::vector<uint8_t> modules_;
};
