#include "qrcode/QrEncoder.h"

#include "qrcode/QrTables.h"
#include "qrcode/ReedSolomon.h"

namespace {

int alphanumericValue(uint8_t c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    switch (c) {
    case ' ':
        return 36;
    case '$':
        return 37;
    case '%':
        return 38;
    case '*':
        return 39;
    case '+':
        return 40;
    case '-':
        return 41;
    case '.':
        return 42;
    case '/':
        return 43;
    case ':':
        return 44;
    default:
        return -1;
    }
}

// A Shift-JIS double-byte character in the range the Kanji mode can hold
// (8140-9FFC and E040-EBBF); anything past EBBF would overflow 13 bits.
bool isKanjiPair(uint8_t lead, uint8_t trail) {
    const bool leadOk = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEB);
    const bool trailOk = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC);
    return leadOk && trailOk && !(lead == 0xEB && trail > 0xBF);
}

class BitWriter {
public:
    void put(uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            if (count_ % 8 == 0)
                bytes_.push_back(0);
            if ((value >> i) & 1)
                bytes_.back() |= static_cast<uint8_t>(0x80 >> (count_ % 8));
            ++count_;
        }
    }
    int size() const { return count_; }
    std::vector<uint8_t>& bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    int count_ = 0;
};

struct Run {
    int mode;
    int start;
    int bytes;
};

// Checks that every character of the piece can be written in the fixed mode.
bool fitsMode(const QByteArray& piece, int mode) {
    const auto* b = reinterpret_cast<const uint8_t*>(piece.constData());
    const int n = piece.size();
    switch (mode) {
    case QrEncoder::Numeric:
        for (int i = 0; i < n; ++i)
            if (b[i] < '0' || b[i] > '9')
                return false;
        return true;
    case QrEncoder::Alphanumeric:
        for (int i = 0; i < n; ++i)
            if (alphanumericValue(b[i]) < 0)
                return false;
        return true;
    case QrEncoder::Kanji:
        if (n % 2 != 0)
            return false;
        for (int i = 0; i < n; i += 2)
            if (!isKanjiPair(b[i], b[i + 1]))
                return false;
        return true;
    default:
        return true;
    }
}

void writeSegment(BitWriter& out, const QrEncoder::Segment& seg, const uint8_t* b, int version) {
    static constexpr uint32_t indicator[4] = {0x1, 0x2, 0x4, 0x8};
    out.put(indicator[seg.mode], 4);
    out.put(static_cast<uint32_t>(seg.characters()),
            qrtables::countIndicatorBits(version, seg.mode));
    const uint8_t* p = b + seg.start;
    const int n = seg.bytes;
    switch (seg.mode) {
    case QrEncoder::Numeric: {
        int i = 0;
        for (; i + 3 <= n; i += 3)
            out.put((p[i] - '0') * 100 + (p[i + 1] - '0') * 10 + (p[i + 2] - '0'), 10);
        if (n - i == 2)
            out.put((p[i] - '0') * 10 + (p[i + 1] - '0'), 7);
        else if (n - i == 1)
            out.put(p[i] - '0', 4);
        break;
    }
    case QrEncoder::Alphanumeric: {
        int i = 0;
        for (; i + 2 <= n; i += 2)
            out.put(alphanumericValue(p[i]) * 45 + alphanumericValue(p[i + 1]), 11);
        if (i < n)
            out.put(alphanumericValue(p[i]), 6);
        break;
    }
    case QrEncoder::Kanji:
        for (int i = 0; i < n; i += 2) {
            const int lead = p[i];
            const int value = lead * 192 + p[i + 1] - (lead <= 0x9F ? 24832 : 37120);
            out.put(static_cast<uint32_t>(value), 13);
        }
        break;
    default:
        for (int i = 0; i < n; ++i)
            out.put(p[i], 8);
        break;
    }
}

} // namespace

int QrEncoder::segmentBits(int mode, int characters, int version) {
    int data = 0;
    switch (mode) {
    case Numeric:
        data = 10 * (characters / 3) + (characters % 3 == 1 ? 4 : characters % 3 == 2 ? 7 : 0);
        break;
    case Alphanumeric:
        data = 11 * (characters / 2) + 6 * (characters % 2);
        break;
    case Kanji:
        data = 13 * characters;
        break;
    default:
        data = 8 * characters;
        break;
    }
    return 4 + qrtables::countIndicatorBits(version, mode) + data;
}

int QrEncoder::capacity(int version, int level, int mode) {
    const int bits = qrtables::dataCodewords(version, level) * 8;
    int n = 0;
    // The cost only grows with the count, so step up while the next one fits.
    while (segmentBits(mode, n + 1, version) <= bits)
        ++n;
    return n;
}

int QrEncoder::characterClass(const QByteArray& bytes, int pos, bool usejis, int* len) {
    *len = 1;
    if (!usejis)
        return Byte;
    const auto c = static_cast<uint8_t>(bytes[pos]);
    if (c >= '0' && c <= '9')
        return Numeric;
    if (alphanumericValue(c) >= 0)
        return Alphanumeric;
    if (pos + 1 < bytes.size() && isKanjiPair(c, static_cast<uint8_t>(bytes[pos + 1]))) {
        *len = 2;
        return Kanji;
    }
    return Byte;
}

bool QrEncoder::segmentAuto(const QByteArray& piece, bool usejis, int version, int capacityBits,
                            std::vector<Segment>& out) {
    std::vector<Run> runs;
    for (int pos = 0; pos < piece.size();) {
        int len = 1;
        const int mode = characterClass(piece, pos, usejis, &len);
        if (!runs.empty() && runs.back().mode == mode)
            runs.back().bytes += len;
        else
            runs.push_back({mode, pos, len});
        pos += len;
    }
    auto chars = [](int mode, int bytes) { return mode == Kanji ? bytes / 2 : bytes; };
    auto cost = [&](int mode, int bytes) { return segmentBits(mode, chars(mode, bytes), version); };

    int used = 0; // bits taken by earlier segments
    const size_t n = runs.size();
    size_t i = 0;
    while (i < n) {
        Segment seg{runs[i].mode, runs[i].start, runs[i].bytes};
        ++i;
        while (i < n && seg.mode != Kanji && runs[i].mode != Kanji) {
            const Run& next = runs[i];
            if (next.mode > seg.mode) {
                // A wider run: either stop here or take both runs in the wider mode.
                const int separate = cost(seg.mode, seg.bytes) + cost(next.mode, next.bytes);
                const int joined = cost(next.mode, seg.bytes + next.bytes);
                if (separate >= joined) {
                    seg.mode = next.mode;
                    seg.bytes += next.bytes;
                    ++i;
                }
                break;
            }
            // A narrower run: switching pays only if it saves bits, counting the
            // header of the segment that resumes the current mode after it.
            const bool resumes = i + 1 < n && runs[i + 1].mode == seg.mode;
            const int separate = cost(seg.mode, seg.bytes) + cost(next.mode, next.bytes) +
                                 (resumes ? cost(seg.mode, 0) : 0);
            const int joined = cost(seg.mode, seg.bytes + next.bytes);
            if (separate < joined)
                break;
            seg.bytes += next.bytes;
            ++i;
            if (resumes) {
                seg.bytes += runs[i].bytes;
                ++i;
            }
        }
        const int bits = cost(seg.mode, seg.bytes);
        if (bits > capacityBits - used)
            return false;
        used += bits;
        out.push_back(seg);
    }
    return true;
}

std::vector<uint8_t> QrEncoder::addErrorCorrection(const std::vector<uint8_t>& data, int version,
                                                   int level) {
    const int blocks = qrtables::blockCount(version, level);
    const int ecLen = qrtables::ecCodewordsPerBlock(version, level);
    const int total = qrtables::totalCodewords(version);
    // The standard's two block groups: the later blocks hold one data codeword more.
    const int longBlocks = total % blocks;
    const int shortData = total / blocks - ecLen;

    std::vector<const uint8_t*> starts;
    std::vector<int> lengths;
    std::vector<std::vector<uint8_t>> ec;
    int offset = 0;
    for (int b = 0; b < blocks; ++b) {
        const int len = shortData + (b >= blocks - longBlocks ? 1 : 0);
        starts.push_back(data.data() + offset);
        lengths.push_back(len);
        ec.push_back(ReedSolomon::remainder(data.data() + offset, len, ecLen));
        offset += len;
    }

    std::vector<uint8_t> out;
    out.reserve(total);
    for (int i = 0; i <= shortData; ++i)
        for (int b = 0; b < blocks; ++b)
            if (i < lengths[b])
                out.push_back(starts[b][i]);
    for (int i = 0; i < ecLen; ++i)
        for (int b = 0; b < blocks; ++b)
            out.push_back(ec[b][i]);
    return out;
}

QrEncoder::Result QrEncoder::encode(const Input& in) {
    Result r;
    const int capacityBits = qrtables::dataCodewords(in.version, in.level) * 8;
    const int headerBits = in.symbolCount > 0 ? 20 : 0;
    if (headerBits > capacityBits)
        return r;

    if (in.emode >= Numeric && in.emode <= Kanji) {
        if (!fitsMode(in.piece, in.emode))
            return r;
        Segment seg{in.emode, 0, static_cast<int>(in.piece.size())};
        if (segmentBits(in.emode, seg.characters(), in.version) > capacityBits - headerBits)
            return r;
        if (!in.piece.isEmpty())
            r.segments.push_back(seg);
    } else if (!segmentAuto(in.piece, in.usejis, in.version, capacityBits - headerBits,
                            r.segments)) {
        return r;
    }

    BitWriter bits;
    if (in.symbolCount > 0) {
        bits.put(0x3, 4);
        bits.put(static_cast<uint32_t>(in.symbolNumber - 1), 4);
        bits.put(static_cast<uint32_t>(in.symbolCount - 1), 4);
        bits.put(static_cast<uint32_t>(in.parity & 0xFF), 8);
    }
    const auto* b = reinterpret_cast<const uint8_t*>(in.piece.constData());
    for (const Segment& seg : r.segments)
        writeSegment(bits, seg, b, in.version);

    bits.put(0, std::min(4, capacityBits - bits.size()));
    if (bits.size() % 8 != 0)
        bits.put(0, 8 - bits.size() % 8);
    for (bool first = true; bits.size() < capacityBits; first = !first)
        bits.put(first ? 0xEC : 0x11, 8);

    r.data = std::move(bits.bytes());
    r.codewords = addErrorCorrection(r.data, in.version, in.level);
    r.lastMode = r.segments.empty() ? -1 : r.segments.back().mode;
    r.ok = true;
    return r;
}
