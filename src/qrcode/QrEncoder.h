#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

// Turns the bytes of one symbol's piece of content into the final codeword
// sequence: segmentation, bit stream, padding, error correction, interleaving.
class QrEncoder {
public:
    enum Mode { Numeric = 0, Alphanumeric = 1, Byte = 2, Kanji = 3 };

    struct Segment {
        int mode = Byte;
        int start = 0; // byte offset in the piece
        int bytes = 0;
        int characters() const { return mode == Kanji ? bytes / 2 : bytes; }
    };

    struct Input {
        QByteArray piece;
        int version = 1;
        int level = 0;
        int emode = -1; // fixed mode, or -1 for automatic segmentation
        bool usejis = false;
        // Structured append header, written when symbolCount is above 0.
        int symbolCount = 0;
        int symbolNumber = 1;
        int parity = 0;
    };

    struct Result {
        bool ok = false;
        std::vector<Segment> segments;
        std::vector<uint8_t> data;      // data codewords, padded
        std::vector<uint8_t> codewords; // data and error correction, interleaved
        int lastMode = -1;
    };

    static Result encode(const Input& input);

    // Cost in bits of a segment of the given number of characters.
    static int segmentBits(int mode, int characters, int version);
    // The most characters of one mode that fit a symbol as one segment.
    static int capacity(int version, int level, int mode);
    // The narrowest mode of the character at pos; len receives its byte count.
    static int characterClass(const QByteArray& bytes, int pos, bool usejis, int* len);
    // Automatic segmentation; false when a segment would not fit in capacityBits.
    static bool segmentAuto(const QByteArray& piece, bool usejis, int version, int capacityBits,
                            std::vector<Segment>& out);
    static std::vector<uint8_t> addErrorCorrection(const std::vector<uint8_t>& data, int version,
                                                   int level);
};
