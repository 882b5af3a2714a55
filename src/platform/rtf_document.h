#pragma once
// A rich text as the step instructions hold it: paragraphs with alignment
// and indents, each a row of runs that share one character format. This is
// the plain form between RTF bytes and the text editor, so that reading
// and writing RTF can run (and be tested) without a window.
#include <QString>

#include <cstdint>
#include <vector>

// The font family keywords of a font table entry.
enum class RtfFontFamily { nil, roman, swiss, modern, script, decor, tech, bidi };

struct RtfCharFormat {
    QString font; // font name; empty: the document's default font
    RtfFontFamily family = RtfFontFamily::nil;
    int charset = 0;
    int size = 24; // half points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int64_t color = -1;      // 0xRRGGBB, -1: automatic
    int64_t background = -1; // 0xRRGGBB, -1: none

    bool operator==(const RtfCharFormat &) const = default;
};

struct RtfRun {
    // Tabs are '\t', line breaks inside the paragraph U+2028.
    QString text;
    RtfCharFormat format;

    bool operator==(const RtfRun &) const = default;
};

enum class RtfAlign { left, center, right, justify };

struct RtfParagraph {
    RtfAlign align = RtfAlign::left;
    int left_indent = 0;  // twips
    int right_indent = 0; // twips
    int first_indent = 0; // twips, relative to the left indent
    std::vector<RtfRun> runs;
    // The character format at the paragraph's end: what an empty paragraph
    // is typed in.
    RtfCharFormat end_format;

    bool operator==(const RtfParagraph &) const = default;
};

struct RtfDocument {
    std::vector<RtfParagraph> paragraphs;

    bool operator==(const RtfDocument &) const = default;
};

constexpr QChar rtf_line_break = QChar(0x2028);
