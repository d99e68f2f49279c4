#!/usr/bin/env python3
"""Builds src/data/PinyinReadings.cpp, the fixed tables behind GetPY.

Source of the readings: the Unihan database of the Unicode Character
Database, file Unihan_Readings.txt (Unicode 15.0), as shipped by Debian's
package unicode-data in /usr/share/unicode/.  It is distributed under the
Unicode License (Unicode-DFS-2016, "UNICODE, INC. LICENSE AGREEMENT - DATA
FILES AND SOFTWARE"), which allows copying, modifying and redistributing the
data as long as its copyright and permission notice goes with the copies; the
generated file carries that notice (text in UNICODE-LICENSE.txt beside this
script).

The reading table has one entry per GBK double-byte code (lead 0x81..0xFE,
trail 0x40..0xFE), entry (lead - 0x81) * 191 + (trail - 0x40), holding the
number of the character's syllable in SYLLABLES, or 0 when it has none.  Only
GBK's Chinese characters (CJK unified and compatibility ideographs) are
filled; symbols, letters and user-defined codes stay 0.

Which reading a character gets:
  1. OVERRIDES below, when the character is listed there;
  2. otherwise the most common of its Unihan readings whose syllable is in
     the table: the most frequent reading of kHanyuPinlu (counted in a corpus
     of modern texts); else the readings of kXHC1983, the one that kMandarin
     also gives first, less those that the 2013 standard list (kTGHZ2013)
     no longer has; else kMandarin, kTGHZ2013, kHanyuPinyin in that order
     (a compatibility ideograph without readings of its own takes those of
     the character it stands for);
  3. otherwise 0.

GBK codes are decoded with Python's "gbk" codec, which agrees with the GBK
converter the program uses at run time on every Chinese character.

Usage: make_readings.py [Unihan_Readings.txt(.bz2) | Unihan.zip] [output]
"""

import bz2
import io
import sys
import unicodedata
import zipfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
DEFAULT_SOURCE = Path("/usr/share/unicode/Unihan_Readings.txt.bz2")
DEFAULT_OUTPUT = ROOT / "src" / "data" / "PinyinReadings.cpp"
LICENSE_FILE = Path(__file__).resolve().parent / "UNICODE-LICENSE.txt"

# Syllables 1..393: the standard syllables in alphabetical order.  The
# interjection and dialect syllables (hm, hng, ng, fiao, kei, tei, den, lo, yo,
# rua, chua, shei, zhei, dei, eng) are not part of it, nor are fo and gei,
# which is why 佛 and 给 carry no reading.  After l and n, ü before e is
# written u (lue, nue), as j, q, x and y always write it.
STANDARD = """
a ai an ang ao
ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo bu
ca cai can cang cao ce ceng cha chai chan chang chao che chen cheng chi chong
chou chu chuai chuan chuang chui chun chuo ci cong cou cu cuan cui cun cuo
da dai dan dang dao de deng di dian diao die ding diu dong dou du duan dui dun
duo
e en er
fa fan fang fei fen feng fou fu
ga gai gan gang gao ge gen geng gong gou gu gua guai guan guang gui gun guo
ha hai han hang hao he hei hen heng hong hou hu hua huai huan huang hui hun huo
ji jia jian jiang jiao jie jin jing jiong jiu ju juan jue jun
ka kai kan kang kao ke ken keng kong kou ku kua kuai kuan kuang kui kun kuo
la lai lan lang lao le lei leng li lia lian liang liao lie lin ling liu long lou
lu luan lue lun luo
ma mai man mang mao me mei men meng mi mian miao mie min ming miu mo mou mu
na nai nan nang nao ne nei nen neng ni nian niang niao nie nin ning niu nong nu
nuan nue nun nuo
o ou
pa pai pan pang pao pei pen peng pi pian piao pie pin ping po pou pu
qi qia qian qiang qiao qie qin qing qiong qiu qu quan que qun
ran rang rao re ren reng ri rong rou ru ruan rui run ruo
sa sai san sang sao se sen seng sha shai shan shang shao she shen sheng shi shou
shu shua shuai shuan shuang shui shun shuo si song sou su suan sui sun suo
ta tai tan tang tao te teng ti tian tiao tie ting tong tou tu tuan tui tun tuo
wa wai wan wang wei wen weng wo wu
xi xia xian xiang xiao xie xin xing xiong xiu xu xuan xue xun
ya yan yang yao ye yi yin ying yong you yu yuan yue yun
za zai zan zang zao ze zei zen zeng zha zhai zhan zhang zhao zhe zhen zheng zhi
zhong zhou zhu zhua zhuai zhuan zhuang zhui zhun zhuo zi zong zou zu zuan zui
zun zuo
""".split()

# Syllable 394 is empty; 395..405 were appended later (v stands for ü).
APPENDED = "ei m n dia cen nou jv qv xv lv nv".split()

SYLLABLES = STANDARD + [""] + APPENDED

# The reading chosen where Unihan's preferred one is not the one the program
# has always given; None means "no reading".
OVERRIDES = {
    # Everyday readings of polyphonic characters whose most frequent reading
    # in Unihan is not the one a clerk types for goods and names.
    "埔": "pu",  # 黄埔 (bù only in place names of Guangdong)
    "囤": "tun",  # 囤积, 囤货
    "茄": "qie",  # 茄子
    "泊": "bo",  # 停泊, 泊位
    "弹": "tan",  # 弹簧, 弹力
    "粘": "nian",  # 粘贴, 粘胶
    "匙": "chi",  # 汤匙
    "刹": "cha",  # 刹那, 古刹 (刹车 reads sha; cha is the dictionary's first)
    "哟": "you",  # yo is not in the syllable table; keeps the initial Y
    "喲": "you",  # as 哟
    "呵": "he",  # 呵护 (ā is an old interjection spelling)
    "调": "tiao",  # Unihan prefers diào
    "长": "zhang",  # Unihan prefers zhǎng (same syllable, kept explicit)
    "行": "hang",  # Unihan prefers xíng
    "还": "huan",  # Unihan prefers hái
    "重": "zhong",  # Unihan's zhòng (explicit: not chong)
    "率": "lv",  # Unihan's lǜ (explicit: not shuai)
    "佛": None,  # fó, fú: the program gives no reading
    "给": None,  # gěi, jǐ: the program gives no reading
    "給": None,  # as 给, rather than falling back to jǐ
    "髟": None,  # biāo: the program gives no reading
    "〇": None,  # not a Chinese character of the table (a symbol), listed for clarity
}

READING_FIELDS = ("kHanyuPinlu", "kXHC1983", "kMandarin", "kTGHZ2013", "kHanyuPinyin")

LEADS = range(0x81, 0xFF)
TRAILS = range(0x40, 0xFF)
ROW = len(TRAILS)  # 191


def open_source(path):
    path = Path(path)
    if path.suffix == ".zip":
        with zipfile.ZipFile(path) as archive:
            return io.StringIO(archive.read("Unihan_Readings.txt").decode("utf-8"))
    if path.suffix == ".bz2":
        return bz2.open(path, "rt", encoding="utf-8")
    return open(path, encoding="utf-8")


def read_unihan(path):
    """Code point -> {field: text} for the reading fields."""
    fields = {}
    with open_source(path) as source:
        for line in source:
            if line.startswith("#") or not line.strip():
                continue
            code, field, value = line.rstrip("\n").split("\t", 2)
            if field in READING_FIELDS:
                fields.setdefault(int(code[2:], 16), {})[field] = value
    return fields


def split_readings(field, value):
    """The readings of one Unihan field, in the field's own order, with tone marks."""
    result = []
    for item in value.split():
        if field == "kHanyuPinlu":  # zhōng(4875)
            reading, count = item.rstrip(")").split("(")
            result.append((reading, int(count)))
        elif ":" in item:  # 10028.100:zhōng,zhòng
            result.extend((r, 0) for r in item.split(":", 1)[1].split(","))
        else:
            result.append((item, 0))
    if field == "kHanyuPinlu":
        result.sort(key=lambda pair: -pair[1])  # stable: ties keep Unihan's order
    return [reading for reading, _ in result]


def readings_of(entry):
    """All readings of one Unihan entry, the most common first, with tone marks."""
    fields = {f: split_readings(f, entry[f]) for f in READING_FIELDS if entry.get(f)}
    result = list(fields.get("kHanyuPinlu", []))
    dictionary = fields.get("kXHC1983", [])
    current = {plain_syllable(r) for r in fields.get("kTGHZ2013", [])}
    if current:
        dictionary = [r for r in dictionary if plain_syllable(r) in current] or dictionary
    preferred = fields.get("kMandarin", [])[:1]
    if preferred and preferred[0] in dictionary:
        dictionary = preferred + [r for r in dictionary if r != preferred[0]]
    result += dictionary
    for field in ("kMandarin", "kTGHZ2013", "kHanyuPinyin"):
        result += fields.get(field, [])
    return result


def plain_syllable(reading):
    """Tone marks dropped, ü written v, ê written e; lüe and nüe as lue, nue."""
    letters = []
    for ch in unicodedata.normalize("NFD", reading.lower()):
        if ch == "\u0308":  # diaeresis: only ü carries it
            if letters and letters[-1] == "u":
                letters[-1] = "v"
        elif not unicodedata.combining(ch):
            letters.append(ch)
    syllable = "".join(letters)
    if syllable in ("lve", "nve"):
        syllable = syllable[0] + "ue"
    return syllable


def is_chinese(ch):
    return unicodedata.name(ch, "").startswith(("CJK UNIFIED IDEOGRAPH", "CJK COMPATIBILITY IDEOGRAPH"))


def build(unihan):
    number = {s: i for i, s in enumerate(SYLLABLES, start=1) if s}
    for s in OVERRIDES.values():
        assert s is None or s in number, s
    table = [0] * (len(LEADS) * ROW)
    stats = {"chinese": 0, "filled": 0, "overridden": 0, "no_data": [], "not_in_table": []}
    for lead in LEADS:
        for trail in TRAILS:
            try:
                ch = bytes([lead, trail]).decode("gbk")
            except UnicodeDecodeError:
                continue
            if ch in OVERRIDES:
                stats["overridden"] += 1
                reading = OVERRIDES[ch]
                table[(lead - 0x81) * ROW + trail - 0x40] = number[reading] if reading else 0
                stats["filled"] += 1 if reading else 0
                stats["chinese"] += 1 if is_chinese(ch) else 0
                continue
            if not is_chinese(ch):
                continue
            stats["chinese"] += 1
            candidates = readings_of(unihan.get(ord(ch), {}))
            if not candidates:
                canonical = unicodedata.normalize("NFC", ch)
                candidates = readings_of(unihan.get(ord(canonical), {}))
            if not candidates:
                stats["no_data"].append(ch)
                continue
            syllables = [plain_syllable(r) for r in candidates]
            chosen = next((s for s in syllables if s in number), None)
            if chosen is None:
                stats["not_in_table"].append(f"{ch}({syllables[0]})")
                continue
            table[(lead - 0x81) * ROW + trail - 0x40] = number[chosen]
            stats["filled"] += 1
    return table, stats


def write(table, output):
    notice = LICENSE_FILE.read_text(encoding="utf-8").rstrip().splitlines()
    out = []
    out.append("// Generated by tools/pinyin/make_readings.py; do not edit.")
    out.append("//")
    out.append("// Data derived (modified: one syllable number per GBK code, tones dropped)")
    out.append("// from Unihan_Readings.txt of the Unicode Character Database 15.0:")
    out.extend(("// " + line).rstrip() for line in notice)
    out.append("")
    out.append('#include "data/PinyinReadings.h"')
    out.append("")
    out.append("namespace pinyin {")
    out.append("")
    out.append("const char* const syllables[syllableCount + 1] = {")
    out.append('    "", // 0: no reading')
    line = "   "
    for s in SYLLABLES:
        piece = f' "{s}",'
        if len(line) + len(piece) > 96:
            out.append(line)
            line = "   "
        line += piece
    out.append(line)
    out.append("};")
    out.append("")
    out.append("const std::uint16_t readings[readingCount] = {")
    for lead in LEADS:
        row = table[(lead - 0x81) * ROW:(lead - 0x80) * ROW]
        out.append(f"    // lead 0x{lead:02X}")
        for start in range(0, ROW, 24):
            out.append("    " + ",".join(str(v) for v in row[start:start + 24]) + ",")
    out.append("};")
    out.append("")
    out.append("} // namespace pinyin")
    Path(output).write_text("\n".join(out) + "\n", encoding="utf-8")


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_SOURCE
    output = sys.argv[2] if len(sys.argv) > 2 else DEFAULT_OUTPUT
    assert len(STANDARD) == 393 and len(SYLLABLES) == 405, (len(STANDARD), len(SYLLABLES))
    assert STANDARD == sorted(STANDARD) and len(set(STANDARD)) == 393
    assert all(len(s) <= 6 for s in SYLLABLES)
    table, stats = build(read_unihan(source))
    write(table, output)
    print(f"GBK Chinese characters: {stats['chinese']}")
    print(f"filled entries: {stats['filled']} ({stats['overridden']} from overrides)")
    print(f"no reading in Unihan: {len(stats['no_data'])}: {''.join(stats['no_data'])}")
    print(f"no reading in the syllable table: {len(stats['not_in_table'])}: "
          + " ".join(stats["not_in_table"]))
    print(f"written: {output}")


if __name__ == "__main__":
    main()
